// The menu's handlers: the first and later presses of Play, the gun keys of the first frame,
// the way between the gun page, the spin wheel and the level page, the theme pages and quitting.

#include <string>

#include "game/play/my_game_prefs.h"
#include "game/progression/spin.h"
#include "game_fixture.h"
#include "platform/app/application.h"
#include "platform/input/input.h"
#include "services/bridge/stack_manager.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/plugin_manager.h"
#include "ui/menus/back_key.h"
#include "ui/menus/menu_handler.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Menu : public GameTest {
protected:
    // Follows the instance pointer unchecked, so a scene with the interface has to be loaded
    // before this or the two helpers below are called.
    UI_Handler& Ui() const { return *UI_Handler::_instance; }
    Menu_Handler& Handler() const { return *Menu_Handler::_instance; }
    std::string Current() const { return Ui().currentPanel ? Ui().currentPanel->Path() : std::string("none"); }
};

TEST_F(Menu, TheFirstPlayEverStartsLevelZeroWithTheStarterGunAndTheSecondOpensTheGunPage) {
    OpenInterface();
    // Both values differ from the starter gun's 0 and 1, so the checks after the press show that
    // it wrote them.
    Ui().guntype = 2;
    Ui().gunmodel = 0;
    Handler().Btn_PlayClick();
    EXPECT_EQ(PlayerPrefs::GetInt("NewUser", 0), 1);
    EXPECT_EQ(Ui().guntype, 0);
    EXPECT_EQ(Ui().gunmodel, 1);
    // The default of -1 keeps a missing key from passing as level zero.
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_LevelA", -1), 0);
    EXPECT_EQ(Ui().pageState, PageState::GAMEPLAY);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "TestTheme");

    // Back in the menu, the same press leads through the gun page and the wheel.
    ASSERT_TRUE(app->LoadNow("UIScene"));
    Step();
    // The panel switch hides whatever panel is current. Making the main menu current here is what
    // lets the press below hide it on the way to the gun page.
    Ui().enableDisablePanels(&Ui().mainMenuPanel->gameObject(), true, nullptr);
    logs.clear();
    Handler().Btn_PlayClick();
    EXPECT_TRUE(Logged("----Btn_PlayClick"));
    EXPECT_EQ(Current(), "Canvas/GunPage");
    EXPECT_TRUE(Shown("Canvas/GunPage"));
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
    EXPECT_EQ(Ui().pageState, PageState::GUN);
    // Still the gun page at 0.4 seconds and the wheel by 0.6, which brackets the delay of the
    // hand-over.
    StepSeconds(0.4f);
    EXPECT_EQ(Ui().pageState, PageState::GUN);
    StepSeconds(0.2f);
    EXPECT_TRUE(Logged("SpinTrigger"));
    EXPECT_EQ(Ui().pageState, PageState::SPIN);
    EXPECT_EQ(Current(), "Canvas/SpinPanel");
    EXPECT_FALSE(Shown("Canvas/GunPage"));
    // The way through the gun page also counts as one theme entry, in the same counter that
    // Theme1Levels_In advances.
    EXPECT_EQ(Handler().mi_Levels1In, 1);
}

TEST_F(Menu, TheFirstFrameCreatesTheGunKeysAndHandsThemToThePanelController) {
    struct Case {
        const char* what;
        int storedGun;  // -1: missing
        int storedList;
    };
    for (const Case& c : {Case{"no stored gun", -1, -1}, Case{"a stored rifle", 2, 0}, Case{"a stored shotgun", 1, 1}}) {
        SCOPED_TRACE(c.what);
        // Each case needs a store without the gun keys of the one before, or "missing" could not
        // be tested after a stored value.
        FreshApp();
        if (c.storedGun >= 0) PlayerPrefs::SetInt("Gunprefs", c.storedGun);
        if (c.storedList >= 0) PlayerPrefs::SetInt("WhichGunPrefs", c.storedList);
        OpenInterface();
        // A missing key is created as 0: max(0, -1) is 0, while a stored 2 stays 2. Reading with a
        // default of -1 tells a created 0 from a key that was never written.
        EXPECT_EQ(PlayerPrefs::GetInt("Gunprefs", -1), std::max(0, c.storedGun));
        EXPECT_EQ(PlayerPrefs::GetInt("WhichGunPrefs", -1), std::max(0, c.storedList));
        EXPECT_EQ(Ui().guntype, std::max(0, c.storedGun));
        EXPECT_EQ(Ui().gunmodel, std::max(0, c.storedList));
    }
}

TEST_F(Menu, CreationMakesTheSecondUnlockKeyOnlyAtACountOfThree) {
    for (int count : {0, 3, 4}) {
        SCOPED_TRACE(count);
        // The store has to start empty each round. Otherwise the second key made at a count of 3
        // would still be there when 4 is tried.
        FreshApp();
        PlayerPrefs::SetInt("Unlocked_LevelsF", count);
        OpenInterface();
        EXPECT_EQ(PlayerPrefs::HasKey("Unlocked_LevelsG"), count == 3);
    }
}

TEST_F(Menu, TheLevelPageOpensAtTheBonusPlaceAndItsBackLeadsToTheGunPageAndTheWheel) {
    // Twelve unlocked levels together with the bonus flag lead to the strip position 0.387 checked
    // below, both on the scrollbar and in the store.
    PlayerPrefs::SetInt("Unlocked_LevelsF", 12);
    OpenInterface();
    Ui().isbonusscroll = true;
    Handler().GunSelectionIn();
    EXPECT_EQ(Current(), "Canvas/GunPage");
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
    // Leaving the gun page shows the loading panel at once and the level page after the delay, so
    // the wait never shows an empty screen.
    Handler().GunSelectionOut();
    EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
    EXPECT_FALSE(Shown("Canvas/GunPage"));
    StepSeconds(0.6f);
    EXPECT_EQ(Current(), "Canvas/LevelPage");
    EXPECT_EQ(Ui().pageState, PageState::LEVEL);
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("LevelScroll"), 0.387f);
    EXPECT_FLOAT_EQ(Get<Scrollbar>("Canvas/LevelPage/Scrollbar")->Value(), 0.387f);

    Handler().LevelSelcectionBack();
    EXPECT_EQ(Current(), "Canvas/GunPage");
    EXPECT_FALSE(Shown("Canvas/LevelPage"));
    EXPECT_EQ(Ui().pageState, PageState::GUN);
    // Coming back to the gun page starts the same delayed hand-over to the wheel as arriving there
    // from Play.
    StepSeconds(0.6f);
    EXPECT_EQ(Current(), "Canvas/SpinPanel");
    EXPECT_EQ(Ui().pageState, PageState::SPIN);
}

TEST_F(Menu, HomeAndTheGunButtonGoThroughTheirDelays) {
    OpenInterface();
    Ui().enableDisablePanels(Find("Canvas/GunPage"), true, nullptr);
    // The page state changes with the press but the panel follows after the delay, so for a moment
    // the state says menu while the gun page is still current.
    Handler().Btn_SetHomeClick();
    EXPECT_EQ(Ui().pageState, PageState::MENU);
    EXPECT_EQ(Current(), "Canvas/GunPage");
    StepSeconds(0.6f);
    EXPECT_EQ(Current(), "Canvas/MainMenu");
    EXPECT_TRUE(Logged("---- Menu_In"));

    Handler().OnGunButtonClick();
    EXPECT_EQ(Ui().pageState, PageState::LOADING);
    EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
    // Two stages: the main menu is gone by 0.35 seconds and the gun page is current by 0.55, with
    // the loading panel covering the gap.
    StepSeconds(0.35f);
    EXPECT_TRUE(Logged("---- Menu_Out"));
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
    StepSeconds(0.2f);
    EXPECT_EQ(Current(), "Canvas/GunPage");
    EXPECT_EQ(Ui().pageState, PageState::GUN);
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
}

TEST_F(Menu, LeavingTheSettingsPageShowsTheMainMenuAgain) {
    OpenInterface();
    // The page is built here and handed to the menu handler. It hangs under the canvas because the
    // path compared below is "Canvas/Settings".
    GameObject* settings = app->CreateObject("Settings", &Find("Canvas")->transform);
    Handler().Canvas_Settings.Reset(settings->AddComponent<ButtonAnims>());
    Ui().enableDisablePanels(&Ui().mainMenuPanel->gameObject(), true, nullptr);
    Handler().Btn_SettingsClick();
    EXPECT_EQ(Current(), "Canvas/Settings");
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
    EXPECT_TRUE(Logged("---- Settings_In"));
    Handler().Setting_Out();
    EXPECT_TRUE(Logged("---- Settings_Out"));
    EXPECT_FALSE(Shown("Canvas/Settings"));
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
    EXPECT_EQ(Current(), "Canvas/MainMenu");
}

TEST_F(Menu, ThemeButtonsStoreTheirThemeAndAnUnknownOneChangesNothing) {
    OpenInterface();
    // The unknown theme goes first, while the store holds none of the three keys, so their absence
    // afterwards shows that nothing was written.
    Handler().Btn_ThemeClick(3);
    for (const char* key : {"themeClicked", "themeCheck", "Selected_Theme1"}) EXPECT_FALSE(PlayerPrefs::HasKey(key));
    EXPECT_FALSE(Handler().Is_Theme1In);

    Handler().Btn_ThemeClick(2);
    for (const char* key : {"themeClicked", "themeCheck", "Selected_Theme1"}) EXPECT_EQ(PlayerPrefs::GetInt(key), 2);
    EXPECT_TRUE(Handler().Is_Theme1In);
    EXPECT_TRUE(Logged("----SelectedTheme::::2"));
    // A valid theme also leads on to its level list after a delay, which raises the entry counter
    // from 0 to 1.
    StepSeconds(0.6f);
    EXPECT_EQ(Handler().mi_Levels1In, 1);
}

TEST_F(Menu, ThemeEntriesWrapAtFiveAndTheThemeLockFollowsTheCount) {
    OpenInterface();
    // Four entries take the counter from 0 to 4, and the fifth brings it back to 0 instead of 5.
    for (int i = 0; i < 4; ++i) Handler().Theme1Levels_In();
    EXPECT_EQ(Handler().mi_Levels1In, 4);
    Handler().Theme1Levels_In();
    EXPECT_EQ(Handler().mi_Levels1In, 0);

    GameObject* lock = app->CreateObject("ThemeLock");
    Handler().im_Lock.Reset(lock);
    // The lock opens between 14 and 15 unlocked levels. One object serves both rounds, since
    // ThemeSel_In reads the stored count again on each call and sets the lock either way.
    for (auto [count, locked] : {std::pair{14, true}, std::pair{15, false}}) {
        PlayerPrefs::SetInt("Unlocked_LevelsF", count);
        Handler().ThemeSel_In();
        EXPECT_EQ(lock->ActiveSelf(), locked) << count;
    }
}

TEST_F(Menu, ExitQuitsTheApplication) {
    OpenInterface();
    EXPECT_FALSE(app->QuitRequested());
    Handler().Btn_ExitClick();
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(Menu, MoreGamesOpensTheMakersStorePageThroughTheServiceFacade) {
    OpenInterface();
    std::vector<std::string> opened;
    // The opener records addresses in a local vector through a reference, so it has to be taken
    // out again before this test returns.
    Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Handler().buttonact("MOREGAMES");
    EXPECT_TRUE(opened.empty()) << "nothing without the service facade";

    auto* services = app->CreateObject("PluginManager")->AddComponent<PluginManager>();
    // A maker's name leads to a store search, with its spaces written as %20, while the dotted id
    // below leads to that app's own page.
    services->moreGames = "Steady Aim Studio";
    Handler().buttonact("MOREGAMES");
    services->moreGames = "com.example.range";
    Handler().buttonact("MOREGAMES");
    // These two actions add no address, so the expected list ends after the two store pages.
    Handler().buttonact("LEADER");
    Handler().buttonact("ACHIEV");
    Application::SetUrlOpener(nullptr);
    const std::vector<std::string> expected = {"https://play.google.com/store/search?q=pub:Steady%20Aim%20Studio",
                                               "https://play.google.com/store/apps/details?id=com.example.range"};
    EXPECT_EQ(opened, expected);
}

// ---------------------------------------------------------------- the back key

TEST_F(Menu, TheBackKeyPressesTheBackButtonOfTheFirstPageThatShows) {
    OpenInterface();
    // The bridge answers the key; the menu keeps its page stack in line with the pages.
    GameObject* services = app->CreateObject("PluginManager");
    services->AddComponent<StackManager>();
    services->AddComponent<VantryLibHandler_Vantry>();
    auto* keys = app->CreateObject("Keys")->AddComponent<BackKey>();
    std::vector<std::string> pressed;
    std::vector<GameObject*> pages;
    for (const char* name : {"Popup", "Page", "Menu"}) {
        GameObject* page = app->CreateObject(name);
        auto* back = app->CreateObject("Back", &page->transform)->AddComponent<Button>();
        back->onClick.Add([&pressed, name] { pressed.emplace_back(name); });
        // Routes are searched in the order they are added, which makes the popup come before the
        // page and the page before the menu.
        keys->routes.push_back({Ref<GameObject>(page), Ref<Button>(back)});
        pages.push_back(page);
    }
    ScriptedInput input(app->GetOrAddModule<InputModule>());
    // Empties the record, sends one Escape and runs two frames. The result is a copy, so the next
    // call can clear the record without changing it.
    auto escape = [&] {
        pressed.clear();
        input.Key(KeyCode::Escape);
        Step(2);
        return pressed;
    };
    using Presses = std::vector<std::string>;
    EXPECT_EQ(escape(), Presses{"Popup"}) << "the first route listed wins";
    pages[0]->SetActive(false);
    EXPECT_EQ(escape(), Presses{"Page"});
    // The menu page is still showing behind this one, so an empty result also proves that the
    // search stops at the first visible page.
    keys->routes[1].button->interactable = false;
    EXPECT_EQ(escape(), Presses{}) << "a page whose back button is off keeps the player there";
    pages[1]->SetActive(false);
    EXPECT_EQ(escape(), Presses{"Menu"});
    pages[2]->SetActive(false);
    EXPECT_EQ(escape(), Presses{});
}

}  // namespace
