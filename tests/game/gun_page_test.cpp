// The gun page on a small page of two lists of two guns each: the first-frame grant, moving
// along a list, choosing an owned gun and buying one with the wallet.

#include <string>
#include <vector>

#include "game/progression/gun_info.h"
#include "game/progression/gun_selection.h"
#include "game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

// One gun of the test page. Build copies price into Guninfo::gununlockatwhichtheme, which is the
// amount a purchase charges.
struct GunSpec {
    std::string name;
    int price;
    bool available = true;
};

// Builds a page by hand under the open interface and keeps the GunSelection in gun. That pointer
// belongs to the running app, so Build must be called again after FreshApp or RestartApp.
class GunPage : public GameTest {
protected:
    // List 0: Alpha 500, Bravo 1500. List 1: Starter (granted), Charlie 800.
    void Build(bool bravoAvailable = true) {
        // The interface comes first because the tests reach the wallet and the panels through
        // UI_Handler::_instance.
        OpenInterface();
        GameObject* page = app->CreateObject("TestGunPage");
        // The component is added before its references are filled. No frame runs until the end of
        // Build, so the page's first frame sees them all set.
        gun = page->AddComponent<GunSelection>();
        GameObject* lists = Child(page, "Lists");
        const std::vector<std::vector<GunSpec>> specs = {{{"Alpha", 500}, {"Bravo", 1500, bravoAvailable}},
                                                         {{"Starter", 0}, {"Charlie", 800}}};
        for (size_t l = 0; l < specs.size(); ++l) {
            GameObject* list = Child(lists, "List" + std::to_string(l));
            gun->gunpages.emplace_back(list);
            // List 0 goes into gunbuttons and sniperModels, list 1 into shotgunbuttons and
            // pistolModel. Button and model are added in the same pass, so one index names the
            // same gun in both.
            for (const GunSpec& s : specs[l]) {
                GameObject* b = Child(list, s.name + "Button");
                b->AddComponent<Image>();
                auto* button = b->AddComponent<Button>();
                auto* info = b->AddComponent<Guninfo>();
                info->gununlockatwhichtheme = s.price;
                info->isavailable = s.available;
                // The label text turns up again as the page's gun name, and the same string is the
                // preference key that holds 1 once the gun is owned.
                Child(b, "Label")->AddComponent<Text>()->text = s.name;
                Child(b, "Picture")->AddComponent<Image>()->sprite = "picture_" + s.name;
                Child(b, "Price")->AddComponent<Text>();
                (l == 0 ? gun->gunbutttons : gun->shotgunbuttons).emplace_back(button);
                (l == 0 ? gun->sniperModels : gun->pistolModel).emplace_back(Child(page, "Model" + s.name));
            }
        }
        GameObject* tabs = Child(page, "Tabs");
        for (int i = 0; i < 2; ++i) gun->gunselect.emplace_back(Child(tabs, "Tab" + std::to_string(i))->AddComponent<Button>());
        gun->currentgunsprite.Reset(Child(page, "Picture")->AddComponent<Image>());
        gun->currentguntext.Reset(Child(page, "Name")->AddComponent<Text>());
        gun->mainguncentre.Reset(Child(page, "Select")->AddComponent<Button>());
        gun->maingunacashparent.Reset(Child(page, "PriceHolder"));
        gun->mainguncash.Reset(Child(gun->maingunacashparent.Get(), "Cash")->AddComponent<Text>());
        gun->buybutton.Reset(Child(page, "Buy"));
        gun->available.Reset(Child(page, "Owned"));
        gun->leftarrow.Reset(Child(page, "Left"));
        gun->rightarrow.Reset(Child(page, "Right"));
        gun->congrats.Reset(Child(page, "Congrats"));
        // Hidden at the start, so finding it active later proves that a purchase went through.
        gun->congrats->SetActive(false);
        gun->gunimageinrewards.Reset(Child(gun->congrats.Get(), "Gun")->AddComponent<Image>());
        gun->ribbon.Reset(Child(page, "Ribbon"));
        gun->ribbon->SetActive(false);
        // Lets the page run its first frames, in which it opens list 1 and grants Starter.
        Step(2);
    }
    GameObject* Child(GameObject* parent, const std::string& name) {
        return app->CreateObject(name, parent ? &parent->transform : nullptr);
    }
    // The list and index must name a gun on the page, since the result is dereferenced unchecked.
    Guninfo& Info(int list, int i) const { return *gun->InfoAt(list, i); }
    // Changes the cash in memory. The stored "Cashadded" is compared after a press of the main gun
    // button, which writes it.
    void SetWallet(int cash) { Ui().mi_TotalGainCash = cash; }
    UI_Handler& Ui() const { return *UI_Handler::_instance; }
    // Looks through both model lists. A name that is in neither also gives false, so a misspelt
    // name reads as a hidden model.
    bool ModelShown(const std::string& name) const {
        for (const auto* models : {&gun->sniperModels, &gun->pistolModel})
            for (const auto& m : *models)
                if (m->Name() == "Model" + name) return m->ActiveSelf();
        return false;
    }

    GunSelection* gun = nullptr;
};

TEST_F(GunPage, FirstFrameOpensListOneOnItsGrantedFirstGun) {
    Build();
    EXPECT_EQ(gun->whichgun, 1);
    EXPECT_EQ(gun->gunindex, 0);
    EXPECT_EQ(gun->length, 2);
    EXPECT_TRUE(gun->gunpages[1]->ActiveSelf());
    EXPECT_FALSE(gun->gunpages[0]->ActiveSelf());
    EXPECT_EQ(gun->currentguntext->text, "Starter");
    EXPECT_EQ(gun->currentgunsprite->sprite, "picture_Starter");
    // The default of -1 tells a missing key from a stored 0. Starter must hold 1, while Charlie
    // must have no key at all.
    EXPECT_EQ(PlayerPrefs::GetInt("Starter", -1), 1) << "granted and stored as owned";
    EXPECT_EQ(Info(1, 0).ind, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Charlie", -1), -1) << "an unbought gun writes no key";
    EXPECT_TRUE(gun->available->ActiveSelf());
    EXPECT_FALSE(gun->buybutton->ActiveSelf());
    EXPECT_TRUE(ModelShown("Starter"));
    EXPECT_FALSE(ModelShown("Charlie"));
    EXPECT_FALSE(ModelShown("Alpha"));
    EXPECT_FALSE(gun->leftarrow->ActiveSelf());
    EXPECT_TRUE(gun->rightarrow->ActiveSelf());
    EXPECT_EQ(Get<Text>("TestGunPage/Lists/List1/CharlieButton/Price")->text, "800")
        << "the button shows the price the purchase charges";

    EXPECT_TRUE(gun->gunselect[0]->interactable);
    EXPECT_FALSE(gun->gunselect[1]->interactable) << "the open list's tab";

    // The tabs are bound by the page itself.
    gun->gunselect[0]->InvokeOnClick();
    // List and tabs have switched by the time the click returns. The model, the buy button and the
    // price are checked after one more frame.
    EXPECT_EQ(gun->whichgun, 0);
    EXPECT_TRUE(gun->gunpages[0]->ActiveSelf());
    EXPECT_FALSE(gun->gunpages[1]->ActiveSelf());
    EXPECT_FALSE(gun->gunselect[0]->interactable);
    EXPECT_TRUE(gun->gunselect[1]->interactable);
    Step();
    EXPECT_TRUE(ModelShown("Alpha"));
    EXPECT_FALSE(ModelShown("Starter"));
    EXPECT_TRUE(gun->buybutton->ActiveSelf());
    EXPECT_EQ(gun->mainguncash->text, "500");
}

// Runs on list 1, which the page opens with two guns, so the valid indexes are 0 and 1. Requests
// past either end leave the index alone, except that a left press from index 2 goes back to 0.
TEST_F(GunPage, ArrowsFooterAndTabsStayInsideTheList) {
    Build();
    struct Case {
        const char* what;
        int startIndex;
        void (*press)(GunSelection&);
        int expected;
    };
    const Case cases[] = {
        {"right on the last gun", 1, [](GunSelection& g) { g.OnclickRight(); }, 1},
        {"right from the first", 0, [](GunSelection& g) { g.OnclickRight(); }, 1},
        {"left on the first gun", 0, [](GunSelection& g) { g.OnClickLeft(); }, 0},
        {"left from the second", 1, [](GunSelection& g) { g.OnClickLeft(); }, 0},
        {"left at or past the end resets", 2, [](GunSelection& g) { g.OnClickLeft(); }, 0},
        {"footer past the end", 1, [](GunSelection& g) { g.OnClickFooterButton(2); }, 1},
        {"footer below zero", 1, [](GunSelection& g) { g.OnClickFooterButton(-1); }, 1},
        {"footer in range", 1, [](GunSelection& g) { g.OnClickFooterButton(0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the index directly, past the page's own checks, which is how a case can start from
        // 2.
        gun->gunindex = c.startIndex;
        c.press(*gun);
        EXPECT_EQ(gun->gunindex, c.expected);
        // A frame with the new index also exercises the page's update before the next case starts.
        Step();
    }
    // This button is in no list of the page, so it matches no tab, and a null button is treated
    // the same way.
    Button stranger;
    gun->OnClickwhichgun(&stranger);
    gun->OnClickwhichgun(nullptr);
    EXPECT_EQ(gun->whichgun, 1) << "a tab that is not the page's changes nothing";
}

TEST_F(GunPage, ChoosingAnOwnedGunStoresItAndLeavesForTheLevelPage) {
    Build();
    Ui().enableDisablePanels(Find("Canvas/GunPage"), true, nullptr);
    // The start values 5 and 0 differ from the expected 0 and 1, so the checks hold only if the
    // press wrote both. guntype takes the index in the list and gunmodel the number of the list.
    Ui().guntype = 5;
    Ui().gunmodel = 0;
    gun->OnclickMAinGunButton();
    EXPECT_EQ(Ui().pageState, PageState::LEVEL);
    EXPECT_EQ(Ui().guntype, 0);
    EXPECT_EQ(Ui().gunmodel, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Gunprefs", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("WhichGunPrefs", -1), 1);
    // The press sets the page state and stores the choice at once, but the panel stays the gun
    // page until the delay is over.
    EXPECT_EQ(Ui().currentPanel.Get(), Ui().gunselection.Get());
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("Canvas/GunPage")) << "not before 0.2 s";
    // 0.3 s after the press, past the 0.2 s delay, the loading panel has replaced the gun page. At
    // 0.9 s the level page has taken over from it.
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
    EXPECT_FALSE(Shown("Canvas/GunPage"));
    StepSeconds(0.6f);
    EXPECT_EQ(Ui().currentPanel->Path(), "Canvas/LevelPage");
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
}

TEST_F(GunPage, AnOwnedGunStillMarkedLockedIsNotChosen) {
    Build();
    // Choosing this gun would store 0 and 1, so the opposite-looking 2 and 0 show whether anything
    // was written.
    PlayerPrefs::SetInt("Gunprefs", 2);
    PlayerPrefs::SetInt("WhichGunPrefs", 0);
    Info(1, 0).islocked = true;
    gun->OnclickMAinGunButton();
    // Longer than the 0.9 s within which an accepted choice reaches the level page in the test
    // before.
    StepSeconds(1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Gunprefs"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("WhichGunPrefs"), 0);
    EXPECT_NE(Ui().currentPanel->Path(), "Canvas/LevelPage");
}

// Buys Bravo, the second gun of list 0, for 1500. With 4000 in the wallet 2500 is left, with
// exactly 1500 nothing is left, and 1499 buys nothing.
TEST_F(GunPage, BuyingTakesThePriceOnlyWhenTheWalletCoversItAndTheGunExists) {
    struct Case {
        const char* what;
        int cash;
        bool available;
        int wallet;
        bool owned;
    };
    const Case cases[] = {
        {"exactly the price", 1500, true, 0, true},
        {"one short", 1499, true, 1499, false},
        {"plenty", 4000, true, 2500, true},
        {"a gun missing from this build", 4000, false, 4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ownership and cash are in the preference store, so without a new install Bravo would
        // still be owned in the next case.
        FreshApp();
        Build(c.available);
        gun->gunselect[0]->InvokeOnClick();
        gun->OnClickFooterButton(1);
        Step();
        SetWallet(c.cash);
        // No frame runs between the presses. Once the first has bought the gun, the others find it
        // owned and must not charge again.
        for (int press = 0; press < 3; ++press) gun->OnclickMAinGunButton();
        EXPECT_EQ(Ui().pageState, PageState::LEVEL) << "whatever the outcome";
        EXPECT_EQ(Ui().TotalCash(), c.wallet) << "three presses charge once at most";
        // The wallet is stored after a refused purchase as well, with its amount unchanged.
        EXPECT_EQ(PlayerPrefs::GetInt("Cashadded", -1), c.wallet);
        EXPECT_EQ(PlayerPrefs::GetInt("Bravo", 0) == 1, c.owned);
        EXPECT_EQ(gun->congrats->ActiveSelf(), c.owned);
        if (c.owned) {
            EXPECT_EQ(Ui().guntype, 1);
            EXPECT_EQ(Ui().gunmodel, 0);
            EXPECT_EQ(gun->gunimageinrewards->sprite, "picture_Bravo");
        }
        Step(3);
        EXPECT_EQ(Ui().TotalCash(), c.wallet) << "later frames charge nothing";
    }
}

TEST_F(GunPage, ABoughtGunStaysOwnedAfterARestart) {
    Build();
    gun->gunselect[0]->InvokeOnClick();
    SetWallet(600);
    gun->OnclickMAinGunButton();
    Step();
    // The restart keeps the preference store. The second Build makes a new page and the wallet
    // isn't set again, so both the ownership and the remaining 600 - 500 = 100 must come from the
    // store.
    RestartApp();
    Build();
    gun->gunselect[0]->InvokeOnClick();
    Step();
    EXPECT_TRUE(gun->available->ActiveSelf());
    EXPECT_EQ(Info(0, 0).ind, 1);
    EXPECT_FALSE(Info(0, 0).islocked);
    EXPECT_EQ(Ui().TotalCash(), 100);
}

TEST_F(GunPage, ANegativeWalletIsStoredAsZeroAtTheNextPress) {
    Build();
    SetWallet(-40);
    gun->gunselect[0]->InvokeOnClick();
    // Alpha costs 500, so this press buys nothing, yet it still raises the -40 to 0 and stores
    // that.
    gun->OnclickMAinGunButton();
    EXPECT_EQ(Ui().TotalCash(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Cashadded", -1), 0);
}

TEST_F(GunPage, AGunForSaleShowsItsPriceAfterTheListOpenedOnAnOwnedGun) {
    Build();
    gun->gunselect[0]->InvokeOnClick();
    gun->gunselect[1]->InvokeOnClick();
    EXPECT_FALSE(gun->maingunacashparent->ActiveSelf()) << "list 1 opened on its owned first gun";
    // Moves from the owned Starter, for which the price holder is hidden, to Charlie, which is for
    // sale. The holder has to come back, not just the text in it.
    gun->OnclickRight();
    Step();
    EXPECT_TRUE(gun->maingunacashparent->ActiveSelf());
    EXPECT_EQ(gun->mainguncash->text, "800");
}

}  // namespace
