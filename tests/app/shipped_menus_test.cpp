// The shipped interface across level round trips, headless: launched as a player launches it,
// every button pressed the way a finger presses it, levels won by their scoring event. The
// interface is kept across scene loads, so whatever it calls must survive each reload too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/shooting/as_bullet_hiter.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "services/analytics/engine_analytics_handler.h"
#include "services/analytics/general_analytics_handler.h"
#include "services/plugin_manager.h"
#include "analytics_files.h"
#include "shipped_game.h"

namespace {

// Press fails the test on a path that finds nothing, while Shown just answers false for it, so
// these strings must follow the object names in the interface exactly.
const std::string kPlay = "Canvas/MainMenu/Centre/PlayButton";
const std::string kChooseGun = "Canvas/GunPage/Action/Owned/Select";
const std::string kCloseWheel = "Canvas/SpinPanel/Card/CloseButton";
const std::string kContinue = "Canvas/WellDonePage/Card/ContinueButton";
const std::string kComplete = "Canvas/LevelResultPanel/LevelCompletePanel";
const std::string kCompleteNext = kComplete + "/Card/Buttons/Next";
const std::string kCompleteHome = kComplete + "/Card/Buttons/Home";
const std::string kPause = "Canvas/GameHud/TopBar/PauseButton";
const std::string kPauseHome = "Canvas/PausePanel/Card/Home";

// The slot number is the level number, counted from zero: LevelButton(7) gives
// "Canvas/LevelPage/Strip/Content/Slot7/Level".
std::string LevelButton(int level) { return "Canvas/LevelPage/Strip/Content/Slot" + std::to_string(level) + "/Level"; }

// The helpers form a route: Launch reaches the main menu, PlayToGunPage the gun page, PickLevel a
// running level and WinAtTheThirdStar its complete panel. Each starts where the one before it
// ended, so a test must call them in that order. An ASSERT inside a helper returns from that
// helper alone, and the test body then goes on.
class ShippedMenus : public ::testing::Test {
protected:
    // The game is a member and has already started when this runs, so the sink hears what is
    // logged from here on and not what the start itself logged.
    void SetUp() override {
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        // A failed start ends the set-up here, and gtest then skips the test body.
        ASSERT_TRUE(game.started);
        // A returning player: no first-time card over the levels, Play leads to the gun page, and
        // the levels these trips pick are open.
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
        engine::PlayerPrefs::SetInt("NewUser", 1);
        // The highest level picked under this default is 8, so 9 covers it. Tests about unlocking
        // overwrite the key before they call Launch.
        engine::PlayerPrefs::SetInt("Unlocked_LevelsF", 9);
    }
    // An error line logged at any point of a test fails it here, even when its own checks passed.
    void TearDown() override {
        std::string all;
        for (const std::string& e : errors) all += "\n  " + e;
        EXPECT_TRUE(errors.empty()) << "error lines:" << all;
        // The sink captured this fixture. The errors vector is declared after the game and so is
        // destroyed before it; a sink left in place could write into a dead vector while the game
        // shuts down.
        engine::Debug::SetSink(nullptr);
    }

    void StepSeconds(float seconds) {
        // The half rounds to the nearest whole frame. With a dt of 0.02, 3.1 seconds is 155
        // frames; without the half, a quotient a hair under 155 would be cut to 154.
        for (int i = 0; i < static_cast<int>(seconds / game.options.dt + 0.5f); ++i) game.Step();
    }
    std::string Current() const {
        UI_Handler* ui = UI_Handler::_instance;
        // With no handler or no open panel the answer is "none", so a comparison fails with a
        // readable value rather than on a null pointer.
        return ui && ui->currentPanel ? ui->currentPanel->Path() : std::string("none");
    }
    std::string Scene() { return game.session.Engine().ActiveScene().name; }
    bool Shown(const std::string& path) {
        engine::GameObject* go = game.session.Engine().FindByPath(path);
        // A missing object counts as not shown. An object that is switched on itself still counts
        // as hidden while a parent is off.
        return go && go->ActiveInHierarchy();
    }

    // Presses a button as a finger does and lets the frame after it run.
    void Press(const std::string& path) {
        engine::GameObject* go = game.session.Engine().FindByPath(path);
        ASSERT_NE(go, nullptr) << path;
        engine::UiClickResult r = engine::EventSystem::Click(*go);
        // The click reports whether it got through, and its description goes into the failure
        // message, so a blocked press is told apart from a press that had no effect.
        ASSERT_TRUE(r.Ok()) << path << ": " << r.Describe();
        game.Step();
    }

    // The launch of a returning player (the welcome card answered before): the loading screen,
    // then the main menu.
    void Launch() {
        // The key has to be stored before the frames below run, because they carry the game
        // through its start-up to the menu.
        engine::PlayerPrefs::SetInt("welcomeDone", 1);
        StepSeconds(10.5f);
        ASSERT_EQ(Current(), "Canvas/MainMenu");
    }

    // Play, then the wheel that opens over the gun page closed again.
    void PlayToGunPage() {
        Press(kPlay);
        ASSERT_EQ(Current(), "Canvas/GunPage");
        // The wheel opens half a second after the gun page, and 0.6 seconds leaves a small margin
        // over that.
        StepSeconds(0.6f);
        ASSERT_EQ(Current(), "Canvas/SpinPanel");
        CloseWheel();
    }

    // The wheel shows its close button three seconds after it opens.
    void CloseWheel() {
        // The extra tenth of a second puts the press just after the button appears.
        StepSeconds(3.1f);
        Press(kCloseWheel);
    }

    // From the gun page through the level page into a level's first frames.
    void PickLevel(int level) {
        // The caller must already have closed the wheel, since Current() would otherwise name the
        // spin panel.
        ASSERT_EQ(Current(), "Canvas/GunPage");
        Press(kChooseGun);
        StepSeconds(0.8f);
        ASSERT_EQ(Current(), "Canvas/LevelPage");
        Press(LevelButton(level));
        StepSeconds(0.5f);
        // Levels 0 to 14 are played in one scene and later ones in another: level 8 expects
        // "Mode1", level 15 would expect "Mode2".
        ASSERT_EQ(Scene(), level <= 14 ? "Mode1" : "Mode2");
        ASSERT_EQ(Current(), "Canvas/GameHud");
        // This must hold before the next line reads the level data through the pointer.
        ASSERT_NE(LevelManager::levelManager, nullptr);
        ASSERT_EQ(LevelManager::levelManager->currentLevelData->levelNumber, level);
    }

    // A hit worth the third star: the level is won at once.
    void WinAtTheThirdStar() {
        // The scoring object belongs to a running level, so this helper is called after PickLevel.
        UIManager* scoring = UIManager::instanceRef;
        ASSERT_NE(scoring, nullptr);
        // Checked before index 2 is read below, which is the third and highest star.
        ASSERT_EQ(scoring->StarScores().size(), 3u);
        // The score is set directly and must be in place before the event is raised, since the hit
        // is what ends the level on that score.
        mGameManager::localScore = scoring->StarScores()[2];
        AS_BulletHiter::OnShootEvent.Raise(true);
        StepSeconds(1.5f);
        ASSERT_EQ(Current(), "Canvas/WellDonePage");
        Press(kContinue);
        StepSeconds(1.2f);
        // Levels 2, 5, 8, ... have an after-level popup before their panel; some others the
        // rating card (popup 4), which its later button passes.
        for (int i = 1; i <= 4; ++i) {
            // The numbers are tried in rising order, so closing one popup may lead to a later one
            // and the loop still catches it. When no popup is open, all four rounds pass without a
            // press.
            const std::string popup = "Canvas/Popups/Backdrop" + std::to_string(i) + "/Popup";
            if (Current() != popup) continue;
            Press(popup + "/CloseButton");
            StepSeconds(1.2f);  // the panel grows in
        }
        ASSERT_EQ(Current(), kComplete);
    }

    // Declared before the errors list, so it is constructed first and destroyed last.
    shipped_test::ShippedGame game{"menus"};
    std::vector<std::string> errors;
};

// Levels 0, 3 and 8 are won and level 7 is left from the pause panel, all on one interface. The
// PickLevel that follows each way out is the real check, because it needs the buttons to answer
// again.
TEST_F(ShippedMenus, ThreeRoundTripsThroughNextHomeAndPauseKeepEveryButtonAnswering) {
    Launch();
    PlayToGunPage();

    // Next after level 0 leads through the gun page and the wheel.
    PickLevel(0);
    WinAtTheThirdStar();
    Press(kCompleteNext);
    // Next goes to the gun page first, and the wheel follows half a second later as it does after
    // Play.
    StepSeconds(0.6f);
    ASSERT_EQ(Current(), "Canvas/SpinPanel");
    CloseWheel();
    ASSERT_EQ(Current(), "Canvas/GunPage");

    // Home on the level-complete panel leads to the main menu.
    PickLevel(3);
    WinAtTheThirdStar();
    Press(kCompleteHome);
    // Checked after the single frame that Press runs, so this way home has no loading screen in
    // between.
    ASSERT_EQ(Current(), "Canvas/MainMenu");
    PlayToGunPage();

    // Home from the pause panel reloads the menu scene behind the loading screen.
    PickLevel(7);
    Press(kPause);
    ASSERT_TRUE(Shown("Canvas/PausePanel"));
    Press(kPauseHome);
    StepSeconds(0.5f);
    ASSERT_EQ(Scene(), "UIScene");
    ASSERT_EQ(Current(), "Canvas/LoadingPanel");
    // The reload goes through the same loading screen as a launch, hence the same wait.
    StepSeconds(10.5f);
    ASSERT_EQ(Current(), "Canvas/MainMenu");
    PlayToGunPage();
    PickLevel(8);
    WinAtTheThirdStar();
}

TEST_F(ShippedMenus, BonusLevelUnlocksTheNextAtItsPanelAndCountsItsRewardOnce) {
    // Level 5 is now the last open level, so winning it shows as a step from 5 to 6.
    engine::PlayerPrefs::SetInt("Unlocked_LevelsF", 5);
    Launch();
    PlayToGunPage();
    PickLevel(5);
    UIManager* scoring = UIManager::instanceRef;
    // This round is won by its target score and not by the third star, so WinAtTheThirdStar is not
    // used.
    mGameManager::localScore = scoring->TargetScore();
    AS_BulletHiter::OnShootEvent.Raise(true);
    // The target reached ends the round three seconds later.
    StepSeconds(3.5f);
    ASSERT_EQ(Scene(), "UIScene");
    EXPECT_TRUE(Shown(kComplete));
    // Read before the popup is waited for, which pins the unlocking to the panel and not to the
    // popup's closing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Unlocked_LevelsF"), 6) << "while the level-complete panel shows";
    StepSeconds(2.0f);
    ASSERT_TRUE(Shown("Canvas/Popups/Backdrop2/Popup")) << "level 5 is followed by popup 2";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalScoreF"), 500);

    Press("Canvas/Popups/Backdrop2/Popup/CloseButton");
    StepSeconds(2.0f);
    EXPECT_EQ(Current(), kComplete);
    // Closing the popup brings the panel back. If that counted the result a second time, the total
    // would be 1000.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalScoreF"), 500) << "one result, one count";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Unlocked_LevelsF"), 6);
}

TEST_F(ShippedMenus, BonusRoundWithoutAStarShowsItPaidNothing) {
    Launch();
    PlayToGunPage();
    PickLevel(5);
    // Taken before the round plays out, so the last check compares the wallet with itself and
    // needs no fixed amount.
    const int walletBefore = UI_Handler::_instance->TotalCash();
    // No shot is fired. The wait covers the whole round and seven seconds more for its end and the
    // way back to the menu scene.
    StepSeconds(LevelManager::levelManager->currentLevelData->totaltime + 7.0f);
    ASSERT_EQ(Scene(), "UIScene");
    // Asked with Shown and not Current(), because level 5 is followed by a popup that may be the
    // current panel by now.
    ASSERT_TRUE(Shown(kComplete));
    auto text = [this](const std::string& path) {
        engine::GameObject* go = game.session.Engine().FindByPath(path);
        engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
        // A missing object or one without text gives "none", which fails the comparisons below and
        // names the gap.
        return t ? t->text : std::string("none");
    };
    EXPECT_EQ(text(kComplete + "/Card/Caption"), "TIME UP");
    EXPECT_EQ(text(kComplete + "/Card/EarnedRow/Earned"), "0");
    EXPECT_EQ(text(kComplete + "/Card/Rewards/Objective"), "0");
    EXPECT_EQ(text(kComplete + "/Card/Rewards/Total"), "0");
    EXPECT_FALSE(Shown(kComplete + "/Card/Rewards/HeadShot")) << "no animals in a bonus round";
    EXPECT_EQ(UI_Handler::_instance->TotalCash(), walletBefore);
}

TEST_F(ShippedMenus, LoadingSceneHandsOverToTheLevelPage) {
    Launch();
    // Called directly, the routine switches to the "Loading" scene within one frame. That scene
    // then opens the level page by itself.
    UI_Handler::_instance->rateclosingFun();
    game.Step();
    EXPECT_EQ(Scene(), "Loading");
    EXPECT_EQ(Current(), "Canvas/LoadingPanel");
    StepSeconds(1.7f);
    EXPECT_EQ(Current(), "Canvas/LevelPage");
    // PickLevel cannot be used here, as it begins on the gun page. Entering level 1 shows that the
    // level buttons still work after the extra scene.
    Press(LevelButton(1));
    StepSeconds(0.5f);
    EXPECT_EQ(Scene(), "Mode1");
}

// The events a session wrote to an analytics SDK's file so far.
std::vector<engine::DataValue> SessionLines(AnalyticsSdk* sdk) {
    // Flushed before reading, so events the SDK still holds are in the file.
    sdk->Flush();
    return testing_support::AnalyticsLines(sdk->Path());
}

TEST_F(ShippedMenus, ASessionsPagesAndItsLevelsReachTheAnalyticsFiles) {
    Launch();
    PlayToGunPage();
    PickLevel(1);
    WinAtTheThirdStar();
    Press(kCompleteHome);
    PlayToGunPage();
    PickLevel(2);
    // The level is ended as failed by loading this scene, without spending its bullets.
    engine::SceneManager::LoadScene("LevelFail");
    StepSeconds(0.5f);
    ASSERT_NE(GeneralAnalyticsHandler_Vantry::Instance, nullptr);
    const auto general = SessionLines(GeneralAnalyticsHandler_Vantry::Instance->Sdk());
    std::vector<std::string> withLevels;
    for (const engine::DataValue& line : general)
        withLevels.push_back(line.Find("event")->AsString() + testing_support::Parameters(line));
    // The gun page stands twice on each trip, since closing the wheel over it shows it again and
    // reports it again. The order counts as well as the content.
    const std::vector<std::string> expected{
        "Menu_Page{}", "Gun_Page{}", "Spin_Wheel_Page{}", "Gun_Page{}", "Level_Page{}",
        R"(Game_Page{"level_no":1})", R"(Level_Completed{"level_no":1})", "Menu_Page{}", "Gun_Page{}",
        "Spin_Wheel_Page{}", "Gun_Page{}", "Level_Page{}", R"(Game_Page{"level_no":2})",
        R"(Level_Failed{"level_no":2})"};
    EXPECT_EQ(withLevels, expected);
    const auto engineLines = SessionLines(EngineAnalyticsHandler_Vantry::Instance->Sdk());
    // The size is asserted before an index is used below.
    ASSERT_EQ(engineLines.size(), expected.size());
    // Index 6 is level 1's completion, counted from zero. This SDK carries the level under the
    // event's own name, where the other one uses "level_no".
    EXPECT_EQ(testing_support::Parameters(engineLines[6]), R"({"Level_Completed":1})");
}

TEST_F(ShippedMenus, LevelFailSceneEndsTheLevelInTheFailPanel) {
    Launch();
    PlayToGunPage();
    PickLevel(2);
    engine::SceneManager::LoadScene("LevelFail");
    StepSeconds(0.5f);
    // The fail scene does not stay: within half a second the menu scene is active again with the
    // result on it.
    EXPECT_EQ(Scene(), "UIScene");
    EXPECT_EQ(Current(), "Canvas/LevelResultPanel/LevelFailPanel");
    // A failed level pays 200, and nothing earlier on this trip put money into the wallet.
    EXPECT_EQ(UI_Handler::_instance->TotalCash(), 200);
}

TEST_F(ShippedMenus, TheBackKeyClosesTheLeaderboardAndAchievementsOverTheMenu) {
    Launch();
    engine::ScriptedInput keys(game.session.Engine().GetOrAddModule<engine::InputModule>());
    for (const char* overlay : {"Canvas/LeaderboardPage", "Canvas/AchievementsPage"}) {
        // The overlay is switched on directly, so the test depends on the back key and not on the
        // menu button that normally opens it.
        game.session.Engine().FindByPath(overlay)->SetActive(true);
        game.Step();
        // Two frames follow the key, which gives the press time to be read and the overlay time to
        // go.
        keys.Key(engine::KeyCode::Escape);
        game.Step();
        game.Step();
        EXPECT_FALSE(Shown(overlay)) << overlay;
        EXPECT_EQ(Current(), "Canvas/MainMenu") << "only the overlay closes";
    }
}

TEST_F(ShippedMenus, TheOpenLeaderboardsTabIsSwitchedOffAndTheOtherAnswers) {
    Launch();
    const std::string card = "Canvas/LeaderboardPage/Card/";
    auto tabOn = [&](const char* tab) {
        return game.session.Engine().FindByPath(card + tab)->GetComponent<engine::Button>()->interactable;
    };
    game.session.Engine().FindByPath("Canvas/LeaderboardPage")->SetActive(true);
    StepSeconds(0.6f);  // the card grows in
    for (const char* tab : {"Levels", "Stars"}) {
        SCOPED_TRACE(tab);
        Press(card + tab);
        EXPECT_FALSE(tabOn(tab)) << "the open board's tab";
        // Exactly one of the two tabs is off after a press. The second round also shows that
        // "Levels", switched off in the first, comes back on.
        EXPECT_TRUE(tabOn(std::string(tab) == "Levels" ? "Stars" : "Levels"));
    }
}

TEST_F(ShippedMenus, TheBackKeyGoesWhereEachPagesBackButtonGoes) {
    Launch();
    engine::ScriptedInput keys(game.session.Engine().GetOrAddModule<engine::InputModule>());
    auto back = [&] {
        keys.Key(engine::KeyCode::Escape);
        game.Step();
        game.Step();
    };
    back();
    EXPECT_TRUE(Shown("Canvas/MainMenu/ExitConfirm")) << "the main menu asks before quitting";
    // A second back press takes the question away and must not count as a yes.
    back();
    EXPECT_FALSE(Shown("Canvas/MainMenu/ExitConfirm"));
    EXPECT_FALSE(game.session.Engine().QuitRequested());

    PlayToGunPage();
    back();
    StepSeconds(0.6f);
    EXPECT_EQ(Current(), "Canvas/MainMenu");

    PlayToGunPage();
    PickLevel(1);
    // In a level the key toggles the pause panel: the first press opens it, the second closes it,
    // and the level's scene stays loaded.
    back();
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
    back();
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
    EXPECT_EQ(Scene(), "Mode1");

    Press(kPause);
    Press(kPauseHome);
    StepSeconds(11.0f);
    ASSERT_EQ(Current(), "Canvas/MainMenu");
    back();
    Press("Canvas/MainMenu/ExitConfirm/Card/Yes");
    // The engine only records the request, so the test can still read it after the press.
    EXPECT_TRUE(game.session.Engine().QuitRequested());
}

TEST_F(ShippedMenus, StarsLocksAndTheWalletSurviveQuittingAndStartingAgain) {
    // Only level 0 is open at the start, so both the unlocking and the lock on level 2 can be seen
    // at the end.
    engine::PlayerPrefs::SetInt("Unlocked_LevelsF", 0);
    Launch();
    PlayToGunPage();
    PickLevel(0);
    WinAtTheThirdStar();
    // Read before the restart, because afterwards the figure can only come from the store.
    const int wallet = UI_Handler::_instance->TotalCash();
    // SetUp does not run again after this, so what the second launch shows comes from the stored
    // keys.
    ASSERT_TRUE(game.Restart());
    engine::Debug::SetQuiet(true);
    Launch();
    PlayToGunPage();
    Press(kChooseGun);
    StepSeconds(0.8f);
    ASSERT_EQ(Current(), "Canvas/LevelPage");
    EXPECT_EQ(UI_Handler::_instance->TotalCash(), wallet);
    auto stars = [this](int level) {
        int n = 0;
        for (int s = 0; s < 3; ++s)
            n += Shown(LevelButton(level) + "/Stars/Star" + std::to_string(s));
        // Counts the star objects 0 to 2 that are visible on the level's button, so the result
        // runs from 0 to 3.
        return n;
    };
    EXPECT_EQ(stars(0), 3);
    EXPECT_EQ(stars(1), 0);
    auto open = [this](int level) {
        engine::GameObject* go = game.session.Engine().FindByPath(LevelButton(level));
        return go && go->GetComponent<engine::Button>()->interactable;
    };
    // The stored number is the highest open level: it went from 0 to 1, so level 1 answers and
    // level 2 does not.
    EXPECT_TRUE(open(1)) << "winning level 0 opened level 1";
    EXPECT_FALSE(open(2));
}

}  // namespace
