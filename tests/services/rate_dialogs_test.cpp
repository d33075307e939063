// Asking for a rating and a share: the native dialogs after the levels the configuration names,
// the five-star card after a won level and where each answer leads, the one rated state, and the
// store links built from the configuration's text.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analytics_files.h"
#include "bridge_fixture.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "platform/prefs/prefs.h"
#include "services/analytics/analytics_handler.h"
#include "services/analytics/engine_analytics_handler.h"
#include "services/game_constants.h"
#include "services/rate_pop_handler.h"
#include "services/rate_pop_up.h"
#include "services/store_links.h"
#include "ui/menus/on_click_rate.h"

using namespace engine;
using services_test::BridgeTest;

namespace {

// Exercises the rating and share prompts from the configured levels to their results: the native
// dialog, the addresses opened, the saved record and the analytics events. RateDialogs marks a
// configuration as loaded and calls the plugin directly, while RatingCard adds a hand-built card
// and reaches it by winning a level and pressing continue. Being rated is kept both in the saved
// record and in a preference, and a test that needs an unrated player again has to clear both.
// Most checks compare whole lists, so an extra dialog, address or event fails as surely as a
// missing one.
class RateDialogs : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // Marks the configuration as loaded without fetching it. With this flag off neither dialog
        // appears, whatever the level lists say.
        serverData->isInitilized = true;
        RatePopUp& rate = serverData->BaseData.RatePopUp;
        rate.isEnabled = true;
        rate.levelNumbers = {3, 7, 10};
        rate.isNotNowButton = true;
        // The share levels have none of the rating levels 3, 7 and 10 among them, so level 7
        // brings a rating but no share, and level 8 a share but no rating. The &#10; in the text
        // is a character reference for a line feed, which the dialog must show decoded.
        serverData->BaseData.SharePopUp = {{5, 8, 9}, "Steady Aim is more fun with friends&#10;  Please Share!", 0};
    }

    // Gives an empty text when no dialog is up, so a comparison fails plainly instead of reading
    // through a null dialog.
    std::string DialogMessage() const {
        auto dialog = Twin()->Dialog();
        return dialog ? dialog->message : std::string();
    }
    // Answers the native dialog with its right-hand button, as the player does.
    void AnswerYes() {
        // Clicks the button in the object tree, so the path has to match the overlay's object
        // names. An ASSERT in a helper leaves only the helper: the test is marked failed, but its
        // remaining lines still run.
        GameObject* yes = Find("NativeOverlay/Dialog/Card/Positive");
        ASSERT_NE(yes, nullptr);
        ASSERT_TRUE(EventSystem::Click(*yes).Ok());
    }
    // Reads the file on disk, not the record in memory, to prove that a change was really written.
    // A missing file gives an empty text.
    std::string SavedRecord() const {
        std::ifstream in(SaveFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(RateDialogs, TheNativeRateDialogComesAfterANamedLevelUntilThePlayerRates) {
    plugin->ShowRatePopUp(8);
    EXPECT_FALSE(Twin()->Dialog()) << "level 8 is not named";
    plugin->ShowRatePopUp(7);
    ASSERT_EQ(DialogMessage(), "Please Rate this game");
    EXPECT_EQ(Twin()->Dialog()->buttons, (std::vector<std::string>{"Cancel", "Rate US"}));
    // Showing the dialog must not count as an answer; only the button below makes the player
    // rated.
    EXPECT_FALSE(PluginManager::IsRated());

    AnswerYes();
    EXPECT_EQ(opened, std::vector<std::string>{StorePage(Application::Identifier())});
    EXPECT_TRUE(PluginManager::IsRated());
    EXPECT_TRUE(PlayerPrefs::HasKey(GameConstants_Vantry::RATED)) << "the preference agrees with the record";
    EXPECT_NE(SavedRecord().find("\"isRated\":true"), std::string::npos) << "saved at once: " << SavedRecord();

    // Level 10 is on the list, so only the rated state can keep the dialog away here.
    plugin->ShowRatePopUp(10);
    EXPECT_FALSE(Twin()->Dialog()) << "never again once rated";
}

TEST_F(RateDialogs, ThePreferenceAloneKeepsARatedPlayerFromBeingAskedAgain) {
    // Sets only the preference and leaves the record unrated, so a player whose record is lost or
    // fresh is still not asked again.
    PlayerPrefs::SetInt(GameConstants_Vantry::RATED, 1);
    ASSERT_FALSE(gameData->GameData.isRated);
    plugin->ShowRatePopUp(7);
    EXPECT_FALSE(Twin()->Dialog());
}

TEST_F(RateDialogs, TheShareDialogComesAfterANamedLevelWithTheConfiguredLines) {
    plugin->ShowSharePopUp(7);
    EXPECT_FALSE(Twin()->Dialog());
    plugin->ShowSharePopUp(8);
    EXPECT_EQ(DialogMessage(), "Steady Aim is more fun with friends\n  Please Share!");
    EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::SHAREPOPUP);
}

TEST_F(RateDialogs, NothingIsOfferedBeforeTheConfigurationIsLoaded) {
    serverData->isInitilized = false;
    plugin->ShowRatePopUp(7);
    plugin->ShowSharePopUp(8);
    // The call without a level is held back by the same flag.
    plugin->ShowRatePopUp();
    EXPECT_FALSE(Twin()->Dialog());
}

// ---------------------------------------------------------------- the five-star card

// The card as the interface holds it: among the after-level popups, inside its backdrop.
class RatingCard : public RateDialogs {
protected:
    void SetUp() override {
        RateDialogs::SetUp();
        GameObject* backdrop = app->CreateObject("RatingBackdrop");
        popup = app->CreateObject("Popup", &backdrop->transform);
        // The card sets its stars and its later button when it becomes active. It is therefore
        // switched off before the component is added, and stays off until the references below are
        // filled in.
        popup->SetActive(false);
        card = popup->AddComponent<RatePopUp_Vantry>();
        // Star objects are named 0 to 4, one less than the rating each stands for. Lit is the
        // first child of its star, which is why the tests find it with GetChild(0).
        for (int i = 0; i < 5; ++i) {
            GameObject* star = app->CreateObject(std::to_string(i), &popup->transform);
            star->AddComponent<Button>();
            star->AddComponent<OnClickRate>();
            app->CreateObject("Lit", &star->transform);
            card->Stars.emplace_back(star);
        }
        card->RateButton.Reset(app->CreateObject("RateButton", &popup->transform));
        card->ThankYouButton.Reset(app->CreateObject("ThankYouButton", &popup->transform));
        card->LaterButton.Reset(app->CreateObject("CloseButton", &popup->transform));
        handler = app->CreateObject("Rating")->AddComponent<RatePopHandler>();
        handler->RatePopObj.Reset(popup);
        analytics = services()->AddComponent<AnalyticsHandler_Vantry>();
        events = services()->AddComponent<EngineAnalyticsHandler_Vantry>();
        // Appended after any popups already in the list, so the card's index is the list's size
        // minus one, which the first card test expects in whichpopup.
        scoring()->unlockpopups.emplace_back(popup);
        Step();
    }
    GameObject* services() const { return &plugin->gameObject(); }
    UIManager* scoring() const { return UIManager::instanceRef; }

    // The well-done page's continue button after winning `level`.
    void WinAndContinue(int level) {
        // Popupactive takes no argument and works from this state, so the level and the won flag
        // have to be set before it is called.
        UI_Handler::_instance->selectedLevel = level;
        scoring()->iswon = true;
        scoring()->Popupactive();
        Step();
    }
    // Takes a rating from 1 to 5 and turns it into an index, so four stars click Stars[3]. Zero
    // would index before the start of the list.
    void ChooseStars(int stars) { card->Stars[stars - 1]->GetComponent<OnClickRate>()->OnStarClicked(); }
    bool OnCompletePanel() const {
        const UI_Handler* panels = UI_Handler::_instance;
        return panels->currentPanel.Get() == &panels->levelCompletePanel->gameObject();
    }
    // Flushes first so that events still held by the kit reach its file, then reads the names
    // back. The list covers the whole test so far, not just the latest action.
    std::vector<std::string> Events() {
        events->Sdk()->Flush();
        return testing_support::EventNames(testing_support::AnalyticsLines(events->Sdk()->Path()));
    }

    GameObject* popup = nullptr;
    RatePopUp_Vantry* card = nullptr;
    RatePopHandler* handler = nullptr;
    AnalyticsHandler_Vantry* analytics = nullptr;
    EngineAnalyticsHandler_Vantry* events = nullptr;
};

TEST_F(RatingCard, ComesAfterANamedWonLevelInPlaceOfTheCompletePanel) {
    WinAndContinue(6);
    EXPECT_FALSE(popup->ActiveInHierarchy()) << "level 6 is not named";
    EXPECT_TRUE(OnCompletePanel());
    WinAndContinue(7);
    ASSERT_TRUE(popup->ActiveInHierarchy());
    EXPECT_EQ(UI_Handler::_instance->currentPanel.Get(), popup);
    EXPECT_EQ(scoring()->whichpopup, static_cast<int>(scoring()->unlockpopups.size()) - 1);
    EXPECT_FALSE(Twin()->Dialog()) << "the card, not the native dialog as well";
}

TEST_F(RatingCard, TheLaterButtonShowsOnlyWhereTheConfigurationAsksForIt) {
    struct Case {
        bool documents;
        bool isNotNowButton;
        bool shown;
    };
    // The third case has the button asked for but no configuration loaded, and the missing
    // configuration wins.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "documents " << c.documents << ", not-now " << c.isNotNowButton);
        serverData->isInitilized = c.documents;
        serverData->BaseData.RatePopUp.isNotNowButton = c.isNotNowButton;
        // The button is decided on activation, so the flags are set before it, and the card is
        // closed again to let the next case open it afresh.
        popup->SetActive(true);
        EXPECT_EQ(card->LaterButton->ActiveSelf(), c.shown);
        popup->SetActive(false);
    }
}

TEST_F(RatingCard, OpeningClearsTheStarsChosenBefore) {
    popup->SetActive(true);
    ChooseStars(4);
    EXPECT_TRUE(card->Stars[3]->transform.GetChild(0)->gameObject().ActiveSelf());
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_EQ(card->selectedStars, 0);
    for (const auto& star : card->Stars) EXPECT_FALSE(star->transform.GetChild(0)->gameObject().ActiveSelf());
}

TEST_F(RatingCard, ThreeStarsThankThePlayerAndGoOnToThePanelWithoutTheStore) {
    WinAndContinue(7);
    // Three is the upper edge of the low ratings: four, in the test after next, already leads to
    // the store.
    ChooseStars(3);
    EXPECT_TRUE(card->ThankYouButton->ActiveSelf());
    EXPECT_FALSE(card->RateButton->ActiveSelf());
    card->ThankYouButtonClicked();
    Step();
    EXPECT_FALSE(popup->ActiveInHierarchy());
    // A low rating counts as rated too, so this player is not asked again.
    EXPECT_TRUE(PluginManager::IsRated());
    EXPECT_NE(SavedRecord().find("\"isRated\":true"), std::string::npos);
    EXPECT_EQ(Twin()->ToastsShown(), std::vector<std::string>{"Thank You for Your Feedback"});
    EXPECT_TRUE(OnCompletePanel());
    EXPECT_TRUE(opened.empty()) << "no store for a low rating";
    EXPECT_EQ(Events(), std::vector<std::string>{"New_RatePop_Thankyou_Button_Clicked"});
}

TEST_F(RatingCard, FourOrFiveStarsOpenTheStoreThenThePanel) {
    for (int stars : {4, 5}) {
        SCOPED_TRACE(stars);
        // Clears both places that hold the rated state; otherwise the four-star pass would keep
        // the card from appearing in the five-star pass.
        PlayerPrefs::DeleteKey(GameConstants_Vantry::RATED);
        gameData->GameData.isRated = false;
        opened.clear();
        WinAndContinue(7);
        ChooseStars(stars);
        EXPECT_TRUE(card->RateButton->ActiveSelf());
        EXPECT_FALSE(card->ThankYouButton->ActiveSelf());
        card->RateButtonClicked();
        Step();
        EXPECT_TRUE(PluginManager::IsRated());
        EXPECT_EQ(opened, std::vector<std::string>{StorePage(Application::Identifier())});
        EXPECT_TRUE(OnCompletePanel());
    }
    // One press of the rate button records two events, the rating and then the thanks, so two
    // passes give four.
    EXPECT_EQ(Events(), (std::vector<std::string>{"New_RatePop_Rate_Button_Clicked", "New_RatePop_Thankyou_Button_Clicked",
                                                  "New_RatePop_Rate_Button_Clicked", "New_RatePop_Thankyou_Button_Clicked"}));
}

TEST_F(RatingCard, LaterLeavesThePlayerUnratedAndStillReachesThePanel) {
    WinAndContinue(7);
    card->CloseButton();
    Step();
    EXPECT_FALSE(PluginManager::IsRated());
    EXPECT_TRUE(OnCompletePanel());
    EXPECT_EQ(Events(), std::vector<std::string>{"New_RatePop_later_Button_Clicked"});
    WinAndContinue(10);
    EXPECT_TRUE(popup->ActiveInHierarchy()) << "asked again at the next named level";
}

// ---------------------------------------------------------------- store links

TEST_F(RateDialogs, MoreGamesOpensAnAppOrThePublishersListAndRefusesAnythingElse) {
    // A value with a dot is taken as a package identifier and must be a proper one, while a value
    // without a dot is a publisher's name to search for. The name is encoded exactly once more, so
    // the %25 in it becomes %2525 and is not read as a percent sign already encoded. An identifier
    // with a slash or an ampersand is refused, since it could alter the path or add a second id.
    struct Case {
        const char* value;
        std::vector<std::string> opened;
    };
    for (const Case& c : {
             Case{"com.example.range", {"https://play.google.com/store/apps/details?id=com.example.range"}},
             Case{"Steady Aim & Co", {"https://play.google.com/store/search?q=pub:Steady%20Aim%20%26%20Co"}},
             Case{"100%25 Studio", {"https://play.google.com/store/search?q=pub:100%2525%20Studio"}},
             Case{"evil.example/../x", {}},
             Case{"com.example&id=other", {}},
         }) {
        SCOPED_TRACE(c.value);
        opened.clear();
        serverData->CommonData.MoreGames = c.value;
        plugin->MoreGames();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(errors.size(), c.opened.empty() ? 1u : 0u) << "a refusal is one error line";
        errors.clear();
    }
}

TEST(StoreLinks, APublisherNameStaysOneQueryValue) {
    std::string why;
    // The link builder itself gives a market address; the web page seen in the test above is what
    // the plugin finally opens.
    EXPECT_EQ(MoreGamesLink("A&B=C?#", why), "market://search?q=pub:A%26B%3DC%3F%23");
    // Encoding works on UTF-8 bytes, so each accented letter becomes two escapes while the plain n
    // passes through.
    EXPECT_EQ(PercentEncoded("Ünï"), "%C3%9Cn%C3%AF");
    EXPECT_FALSE(MoreGamesLink("", why));
    // The dot makes this an identifier, and the space makes it a bad one. It is not taken as a
    // publisher's name instead, and the reason is left in why.
    EXPECT_FALSE(MoreGamesLink("a.b c", why));
    EXPECT_NE(why.find("not a package identifier"), std::string::npos);
}

}  // namespace
