/*
 * Calls the panel handler's button methods directly and checks the shown panels, the page state,
 * the stored keys and the active scene. A test opens the interface or starts a level, calls a
 * handler, then steps frames or seconds until the delayed part has run; checks on both sides of a
 * delay pin down its length. Scene loads take effect on a later step, so checks made before it
 * still see the old scene. Some case tables begin each round with a fresh app, while others keep
 * one interface going to show what carries over between calls.
 */
#include "audio/sound_control.h"
#include "game/play/level_manager.h"
#include "game/play/my_game_prefs.h"
#include "game/progression/level_selection.h"
#include "game_fixture.h"
#include "services/plugin_manager.h"
#include "ui/menus/menu_handler.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Panels : public GameTest {
protected:
    // The failure count decides whether a failure is rewarded and the shot counts add to the
    // completion reward. A test that began with leftovers from another would expect the wrong
    // sums.
    void SetUp() override {
        GameTest::SetUp();
        UI_Handler::mi_FailCount = 0;
        MyGamePrefs::Count_HeadShot = 0;
        MyGamePrefs::Count_BodyShot = 0;
    }
    // Shot counts and time scale are static and outlive the app of one test, so they are put back
    // before the base class finishes.
    void TearDown() override {
        MyGamePrefs::Count_HeadShot = 0;
        MyGamePrefs::Count_BodyShot = 0;
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }

    UI_Handler& Ui() const { return *UI_Handler::_instance; }
    std::string Current() const { return Ui().currentPanel ? Ui().currentPanel->Path() : std::string("none"); }
    std::string ActiveScene() const { return SceneManager::GetActiveScene().name; }
    // True when any current voice plays the clip, whether it was started as a one-shot or not.
    bool Playing(const std::string& clip) const {
        for (const VoiceState& v : AudioModule::Of(*app).Voices())
            if (v.clip == clip) return true;
        return false;
    }
    // Counts the one-shot click voices that exist right now, not the clicks since the start. A
    // click that has died away no longer counts, so tests that press repeatedly have to let time
    // pass in between.
    int Clicks() const {
        int n = 0;
        for (const VoiceState& v : AudioModule::Of(*app).Voices()) n += v.clip == "click" && v.oneShot;
        return n;
    }
    AudioSource* Jingles() const { return SoundControl::_instance->Source(1); }
    // Starts a sound on the jingle source, so that a handler which ought to silence it has
    // something to stop.
    void StartJingle() const {
        Jingles()->SetClip("jingle_complete");
        Jingles()->Play();
    }
    // Handlers that go through the advert service find it as a component in the scene. Without
    // this object the pause button, for one, sounds but opens nothing.
    void AddAdvertService() { app->CreateObject("PluginManager")->AddComponent<PluginManager>(); }
};

// ---------------------------------------------------------------- creation and panel switch

TEST_F(Panels, FirstFrameReadsTheStoreAndHidesTheResultPanels) {
    // Stored before the scene loads, because the first frame is what reads the wallet and the
    // strip position.
    PlayerPrefs::SetInt("Cashadded", 700);
    PlayerPrefs::SetFloat("LevelScroll", 0.4f);
    // Loaded without a step, so the state before the first frame can be seen: loading here, menu
    // after the step below.
    ASSERT_TRUE(app->LoadNow("UIScene"));
    EXPECT_EQ(Ui().pageState, PageState::LOADING);
    EXPECT_EQ(Current(), "Canvas/LoadingPanel");
    EXPECT_TRUE(Shown("Canvas/LoadingPanel"));

    // Switched on by hand, so that finding it hidden after the step proves the first frame hid it.
    Find("Canvas/LevelResultPanel")->SetActive(true);
    Step();
    EXPECT_EQ(Ui().pageState, PageState::MENU);
    EXPECT_FALSE(Shown("Canvas/LevelResultPanel"));
    EXPECT_FALSE(Find("Canvas/LevelResultPanel/LevelCompletePanel")->ActiveSelf());
    EXPECT_FALSE(Find("Canvas/LevelResultPanel/LevelFailPanel")->ActiveSelf());
    EXPECT_TRUE(PlayerPrefs::HasKey("Unlocked_LevelsF"));
    EXPECT_EQ(Ui().mi_UnlockedLevels, 0);
    EXPECT_EQ(Ui().TotalCash(), 700);
    EXPECT_FLOAT_EQ(Get<Scrollbar>("Canvas/LevelPage/Scrollbar")->Value(), 0.4f);
    EXPECT_EQ(Ui().Obj_FailReward, 150);
}

TEST_F(Panels, PanelSwitchHidesTheBackdropAndTheCurrentPanelAndRemembersTheNewOne) {
    OpenInterface();
    // The backdrop is switched on by hand to show that a move to a page outside it hides it, along
    // with the panel that was current.
    Find("Canvas/LevelResultPanel")->SetActive(true);
    Ui().enableDisablePanels(Find("Canvas/GunPage"), true, nullptr);
    // The text is matched exactly as it is logged, spelling included. It names the panel being
    // left first and the new one second.
    EXPECT_TRUE(Logged("enableDisablePanels:LoadingPanel,is goint to:GunPage"));
    EXPECT_FALSE(Shown("Canvas/LevelResultPanel"));
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
    EXPECT_TRUE(Shown("Canvas/GunPage"));

    Ui().enableDisablePanels(Find("Canvas/LevelResultPanel/LevelFailPanel"), true, Find("Canvas/LevelResultPanel"));
    EXPECT_TRUE(Shown("Canvas/LevelResultPanel/LevelFailPanel")) << "the parent is shown after the backdrop check";
    EXPECT_FALSE(Shown("Canvas/GunPage"));

    // With false the new panel is hidden but still becomes the current one. The old panel and the
    // backdrop go off just the same.
    Ui().enableDisablePanels(Find("Canvas/SpinPanel"), false, nullptr);
    EXPECT_EQ(Current(), "Canvas/SpinPanel") << "current also when hidden";
    EXPECT_FALSE(Shown("Canvas/SpinPanel"));
    EXPECT_FALSE(Shown("Canvas/LevelResultPanel"));
}

// ---------------------------------------------------------------- level picker

TEST_F(Panels, LevelClickOutsideZeroToThirtyDoesNothing) {
    OpenInterface();
    Ui().enableDisablePanels(Find("Canvas/LevelPage"), true, nullptr);
    // A stored 3 is none of the numbers tried below, so any write by a rejected click would show.
    PlayerPrefs::SetInt("Selected_LevelA", 3);
    // 31 and -1 lie just outside the accepted range of 0 to 30, and 100 lies well beyond it.
    for (int num : {31, -1, 100}) {
        SCOPED_TRACE(num);
        logs.clear();
        Ui().OnLevelClick(num);
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("Selected_LevelA"), 3);
        EXPECT_EQ(ActiveScene(), "UIScene");
        EXPECT_TRUE(Shown("Canvas/LevelPage"));
        EXPECT_EQ(Ui().pageState, PageState::MENU);
        EXPECT_EQ(Clicks(), 1) << "the click still sounds";
        // Lets the click sound die away, so that the next round counts one click and not two.
        Step(20);
    }
}

TEST_F(Panels, LevelClickLoadsTheThemeThatListsTheLevel) {
    OpenInterface();
    // The theme name, the earned cash and the time scale all start away from their expected
    // values. The checks after the click then prove that it set them.
    Ui().currentThemeName.clear();
    Ui().enableDisablePanels(Find("Canvas/LevelPage"), true, nullptr);
    Get<Scrollbar>("Canvas/LevelPage/Scrollbar")->SetValue(0.25f);
    UIManager::instanceRef->currentlevelcashearned = 900;
    Time::SetTimeScale(0.2f);

    Ui().OnLevelClick(0);
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_LevelA", -1), 0);
    EXPECT_EQ(Ui().selectedLevel, 0);
    EXPECT_EQ(Ui().currentThemeName, "TestTheme");
    EXPECT_EQ(Ui().pageState, PageState::GAMEPLAY);
    // The click switches to the loading panel at once, while the scene changes on the step further
    // down.
    EXPECT_EQ(Current(), "Canvas/LoadingPanel");
    EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
    EXPECT_FALSE(Shown("Canvas/LevelPage"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("LevelScroll"), 0.25f);
    EXPECT_EQ(UIManager::instanceRef->currentlevelcashearned, 0);
    // The list of the test theme leaves out 7 and 10. The test for a level in no theme depends on
    // that gap.
    EXPECT_TRUE(Logged("LevelsInformation[0,1,2,3,4,5,6,8,9,11,12,13]them"));
    Step();
    EXPECT_EQ(ActiveScene(), "TestTheme");
    EXPECT_EQ(LevelManager::levelManager->currentLevelData->levelNumber, 0);
}

TEST_F(Panels, PickingABonusLevelMarksItPlayedAndResetsTheSpinWheel) {
    OpenInterface();
    // Popup and wheel are put in their used state first, so that the level click has something to
    // reset.
    Find("Canvas/SpinPanel/RewardPopup")->SetActive(true);
    Ui().SpinObject();
    ASSERT_TRUE(Shown("Canvas/SpinPanel"));
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        Ui().OnLevelClick(level);
        // The key is made from the level number. Level 5 is a bonus level and gets "LevelBonus
        // Level5" set to 1, while level 4 writes nothing and reads as the default 0.
        EXPECT_EQ(PlayerPrefs::GetInt("LevelBonus Level" + std::to_string(level), 0), level == 5 ? 1 : 0);
    }
    EXPECT_FALSE(Shown("Canvas/SpinPanel"));
    EXPECT_TRUE(Find("Canvas/SpinPanel/TurnButton")->ActiveSelf());
    EXPECT_FALSE(Find("Canvas/SpinPanel/RewardPopup")->ActiveSelf());
    EXPECT_FALSE(Ui().isbonusscroll);
}

TEST_F(Panels, ALevelInNoThemeLeavesNoPanelShown) {
    OpenInterface();
    Ui().enableDisablePanels(Find("Canvas/LevelPage"), true, nullptr);
    // No theme lists 7. The level is still stored and the page state still moves to gameplay, but
    // no scene is requested, so the menu scene is active after the step.
    Ui().OnLevelClick(7);
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_LevelA"), 7);
    EXPECT_FALSE(Shown("Canvas/LevelPage"));
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
    EXPECT_EQ(Ui().pageState, PageState::GAMEPLAY);
    Step();
    EXPECT_EQ(ActiveScene(), "UIScene");
}

// ---------------------------------------------------------------- level complete and next

TEST_F(Panels, CompletingTheNewestLevelUnlocksTheNextUpToTheMenuLimit) {
    struct Case {
        const char* what;
        int selected;
        int unlocked;
        int levelsCount;
        int after;
    };
    // The count rises by one when the selected level equals the unlocked count and that count is
    // below the limit. With 4 and 4 under a limit of 30 it becomes 5; with 4 and 5 it stays 5;
    // with 5 and 5 at a limit of 5 it stays 5.
    const Case cases[] = {
        {"newest level", 4, 4, 30, 5},
        {"older level replayed", 4, 5, 30, 5},
        {"newest level at the limit", 30, 30, 30, 30},
        {"newest level below a lower limit", 4, 4, 5, 5},
        {"newest level at a lower limit", 5, 5, 5, 5},
    };
    OpenInterface();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        PlayerPrefs::SetInt("Unlocked_LevelsF", c.unlocked);
        // Starts at 3, so that the 0 expected after a completion shows that it was cleared.
        PlayerPrefs::SetInt("LF_CountA", 3);
        Menu_Handler::_instance->levelsCount = c.levelsCount;
        Ui().selectedLevel = c.selected;
        Ui().Call_LevelComplete();
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_LevelsF"), c.after);
        // The message follows the comparison of selected and unlocked alone, so it also appears at
        // the limit, where nothing new is unlocked.
        EXPECT_EQ(Logged("is maxlevel"), c.selected == c.unlocked);
        EXPECT_TRUE(Logged("TestTheme"));
        EXPECT_EQ(PlayerPrefs::GetInt("LF_CountA"), 0);
        EXPECT_TRUE(Shown("Canvas/LevelResultPanel/LevelCompletePanel"));
        EXPECT_EQ(Current(), "Canvas/LevelResultPanel/LevelCompletePanel");
    }
    Ui().selectedLevel = 4;
    PlayerPrefs::SetInt("Unlocked_LevelsF", 4);
    Ui().Call_LevelComplete();
    // The first call has moved the unlocked count to 5 while the selected level is still 4, so the
    // second one counts as a replay of an older level.
    Ui().Call_LevelComplete();
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_LevelsF"), 5) << "completing it again changes nothing";
}

TEST_F(Panels, NextAfterAnOrdinaryLevelStartsTheFollowingOneAtOnce) {
    // Level 1 is neither a gun page level nor a bonus level, so Next stores level 2 and starts it
    // without any page in between.
    StartLevel(1);
    StartJingle();
    Ui().Btn_NextLevClick();
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_LevelA"), 2);
    EXPECT_EQ(Ui().selectedLevel, 2);
    EXPECT_FALSE(Jingles()->IsPlaying());
    Step();
    EXPECT_EQ(ActiveScene(), "TestTheme");
    EXPECT_EQ(LevelManager::levelManager->currentLevelData->levelNumber, 2);
}

TEST_F(Panels, NextAfterAGunPageLevelOpensTheGunPageThenTheSpinWheel) {
    struct Case {
        int level;
        bool bonus;
    };
    // All five levels lead to the gun page, and 5 and 29 are bonus levels as well, which is what
    // sets the bonus scroll flag.
    const Case cases[] = {{0, false}, {2, false}, {5, true}, {29, true}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        FreshApp();
        OpenInterface();
        // Written after the first frame has read the store. The 12 found in mi_UnlockedLevels
        // below therefore shows that Next reads the count again.
        PlayerPrefs::SetInt("Unlocked_LevelsF", 12);
        Ui().selectedLevel = c.level;
        PlayerPrefs::SetInt("Selected_LevelA", c.level);
        Find("Canvas/Ribbon")->SetActive(true);
        StartJingle();
        Ui().Btn_NextLevClick();
        EXPECT_FALSE(Shown("Canvas/Ribbon"));
        EXPECT_FALSE(Jingles()->IsPlaying());
        EXPECT_EQ(Clicks(), 1);
        EXPECT_TRUE(Logged("12"));
        EXPECT_EQ(Ui().mi_UnlockedLevels, 12);
        EXPECT_EQ(Ui().isbonusscroll, c.bonus);
        EXPECT_TRUE(Shown("Canvas/GunPage"));
        EXPECT_EQ(Ui().pageState, PageState::GUN);
        EXPECT_EQ(PlayerPrefs::GetInt("Selected_LevelA"), c.level) << "the player picks the next level";

        // The wheel is not up at 0.4 seconds but is at 0.6, the same delay as on the way from the
        // main menu.
        StepSeconds(0.4f);
        EXPECT_FALSE(Shown("Canvas/SpinPanel"));
        StepSeconds(0.2f);
        EXPECT_TRUE(Shown("Canvas/SpinPanel"));
        EXPECT_FALSE(Shown("Canvas/GunPage"));
        EXPECT_EQ(Current(), "Canvas/SpinPanel");
        EXPECT_EQ(Ui().pageState, PageState::SPIN);
        EXPECT_EQ(ActiveScene(), "UIScene");
    }
}

TEST_F(Panels, NextAfterAnotherBonusLevelOpensTheLevelPageAtTheFixedStripPosition) {
    struct Case {
        int unlocked;
        float position;  // < 0: the strip stays where it was
    };
    // Five unlocked counts have a fixed position of their own. Any other count, such as 7, leaves
    // the strip alone, which the -1 stands for.
    const Case cases[] = {{6, 0.188f}, {12, 0.387f}, {18, 0.586f}, {24, 0.778f}, {30, 0.0f}, {7, -1.0f}};
    OpenInterface();
    // Only a level page that marks a level outside the gun-page set as bonus gets here.
    Get<Levelinfo>("Canvas/LevelPage/Strip/Slot3/Level")->isbonuslevel = true;
    auto* strip = Get<Scrollbar>("Canvas/LevelPage/Scrollbar");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        logs.clear();
        // Strip and store both start at 0.5, which is none of the fixed positions, so an untouched
        // strip can be told from a moved one.
        strip->SetValue(0.5f);
        PlayerPrefs::SetFloat("LevelScroll", 0.5f);
        // The count goes into the field and not into the store, so this path has to use the field
        // as it stands, unlike the gun page path.
        Ui().mi_UnlockedLevels = c.unlocked;
        Ui().selectedLevel = 3;
        Ui().isbonusscroll = true;
        Ui().Btn_NextLevClick();
        float expected = c.position < 0 ? 0.5f : c.position;
        EXPECT_EQ(Ui().pageState, PageState::LEVEL);
        EXPECT_TRUE(Shown("Canvas/LevelPage"));
        EXPECT_FLOAT_EQ(strip->Value(), expected);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("LevelScroll"), expected);
        EXPECT_FALSE(Logged("scrollbar value0.188"));
        // The position is applied twice, at once and one frame later. Moving the strip back to 0.5
        // in between makes the second time visible, and the log line for 0.188 comes with that
        // second time.
        strip->SetValue(0.5f);
        Step();
        EXPECT_FLOAT_EQ(strip->Value(), expected) << "applied again one frame later";
        EXPECT_EQ(Logged("scrollbar value0.188"), c.unlocked == 6);
        EXPECT_EQ(PlayerPrefs::GetInt("Selected_LevelA"), 0) << "no level starts";
    }
}

// ---------------------------------------------------------------- pause, home, retry

TEST_F(Panels, PauseShowsAnInterstitialAndThePanelWithoutStoppingTime) {
    StartLevel(0);
    Ui().ButtonPauseClick();
    EXPECT_FALSE(Shown("Canvas/PausePanel")) << "the pause panel comes through the advert service";
    EXPECT_EQ(Clicks(), 1);

    AddAdvertService();
    Find("Canvas/GameHud/Instruction")->SetActive(true);
    // Half speed is neither stopped nor normal, so a scale that is still 0.5 shows that pausing
    // leaves it untouched.
    Time::SetTimeScale(0.5f);
    Ui().ButtonPauseClick();
    EXPECT_TRUE(Logged("ShowInterstitial"));
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
    EXPECT_FALSE(Shown("Canvas/GameHud/Instruction"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    // Game time has to grow over ten steps, which confirms that the level runs on behind the pause
    // panel.
    float before = Time::GameTime();
    Step(10);
    EXPECT_GT(Time::GameTime(), before);
}

TEST_F(Panels, PausePanelButtonsRestoreTimeScaleOne) {
    struct Case {
        const char* button;
        const char* sceneAfter;
        PageState page;
        bool loading;
    };
    const Case cases[] = {
        {"Btn_ResumeClick", "TestTheme", PageState::MENU, false},
        {"Btn_PauseHomeClick", "UIScene", PageState::MENU, true},
        {"Btn_PRetry", "TestTheme", PageState::MENU, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        FreshApp();
        StartLevel(0);
        AddAdvertService();
        Ui().ButtonPauseClick();
        // Switched off by hand, so that it shows afterwards only if the button brought it up.
        Find("Canvas/LoadingPanel")->SetActive(false);
        Time::SetTimeScale(0.3f);
        // Retry loads the scene that is already active, so its name cannot show a reload. A later
        // load time does.
        float loadedAt = static_cast<float>(app->GetClock().levelLoadTime);
        // Handlers are called by name so that one loop can serve the whole table. The assertion
        // ends the test if a call is refused.
        ASSERT_TRUE(Ui().CallMethod(c.button));
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(Shown("Canvas/PausePanel"));
        EXPECT_EQ(Ui().pageState, c.page);
        EXPECT_EQ(Shown("Canvas/LoadingPanel"), c.loading);
        Step();
        EXPECT_EQ(ActiveScene(), c.sceneAfter);
        EXPECT_EQ(app->GetClock().levelLoadTime > loadedAt, c.loading) << "a scene was loaded";
    }
}

TEST_F(Panels, ResultPanelButtons) {
    struct Case {
        const char* button;
        const char* sceneAfter;
        const char* current;
        bool stopsJingle;
    };
    // Retry and Home silence the jingle and the other two let it play on. LCHomeClick also leaves
    // the fail panel current while its scene change is pending.
    const Case cases[] = {
        {"Btn_RetryClick", "TestTheme", "Canvas/LoadingPanel", true},
        {"Btn_HomeClick", "UIScene", "Canvas/MainMenu", true},
        {"Btn_LFHomeClick", "UIScene", "Canvas/LoadingPanel", false},
        {"LCHomeClick", "UIScene", "Canvas/LevelResultPanel/LevelFailPanel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        FreshApp();
        StartLevel(0);
        // The fail panel is tried from the menu scene, so Retry arriving in the level scene proves
        // that it really loaded it.
        ASSERT_TRUE(app->LoadNow("UIScene"));
        Ui().Call_LevelFail();
        StartJingle();
        // A value the buttons could not set by chance. The pause panel's buttons return the scale
        // to 1, while these have to leave it at 0.3.
        Time::SetTimeScale(0.3f);
        ASSERT_TRUE(Ui().CallMethod(c.button));
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.3f) << "result panels leave the time scale alone";
        EXPECT_EQ(Current(), c.current);
        EXPECT_TRUE(Shown(c.current));
        EXPECT_EQ(Jingles()->IsPlaying(), !c.stopsJingle);
        if (std::string(c.button) == "Btn_HomeClick") {
            EXPECT_EQ(Ui().pageState, PageState::MENU);
            EXPECT_FALSE(Shown("Canvas/LevelResultPanel/LevelFailPanel"));
        }
        // Back to normal speed before the step that carries out the scene change.
        Time::SetTimeScale(1.0f);
        Step();
        EXPECT_EQ(ActiveScene(), c.sceneAfter);
    }
}

// ---------------------------------------------------------------- spin wheel hand-over

TEST_F(Panels, SpinWheelOverTheGunPageAndBack) {
    OpenInterface();
    Menu_Handler::_instance->GunSelectionIn();
    ASSERT_TRUE(Shown("Canvas/GunPage"));
    // Called directly, so the wheel replaces the gun page at once instead of after the delay.
    Ui().InvokeSpinInGunSelection();
    EXPECT_TRUE(Shown("Canvas/SpinPanel"));
    EXPECT_FALSE(Shown("Canvas/GunPage"));
    EXPECT_EQ(Ui().pageState, PageState::SPIN);

    Find("Canvas/SpinPanel/Ribbon")->SetActive(true);
    Ui().GunSelctionSpinClose();
    EXPECT_FALSE(Find("Canvas/SpinPanel/Ribbon")->ActiveSelf());
    EXPECT_FALSE(Shown("Canvas/SpinPanel"));
    EXPECT_TRUE(Shown("Canvas/GunPage"));
    EXPECT_EQ(Current(), "Canvas/GunPage");
    EXPECT_EQ(Ui().pageState, PageState::GUN);
    EXPECT_EQ(Clicks(), 1);
}

// ---------------------------------------------------------------- reward count-up panels

TEST_F(Panels, CompletionRewardCountsUpAndAddsToTheScoreTotalOnly) {
    struct Case {
        const char* what;
        int headShots, bodyShots;
        int highBefore;
        int total;
        int highAfter;
    };
    // The total is 500 for the objective plus 100 per head shot and 50 per body shot: two and one
    // give 500 + 200 + 50 = 750. The high score keeps the larger value, so 9000 survives a total
    // of 500.
    const Case cases[] = {
        {"objective only", 0, 0, 0, 500, 500},
        {"head and body shots", 2, 1, 0, 750, 750},
        {"high score above the new total", 0, 0, 9000, 500, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        PlayerPrefs::SetInt("Cashadded", 4000);
        PlayerPrefs::SetInt("TotalHighScoreA", c.highBefore);
        OpenInterface();
        // Set before the completion call, which turns the shot counts into the reward lines.
        MyGamePrefs::Count_HeadShot = c.headShots;
        MyGamePrefs::Count_BodyShot = c.bodyShots;
        Ui().Call_LevelComplete();
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelCompletePanel/Rewards/Objective"), "500");
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelCompletePanel/Rewards/HeadShot"), std::to_string(100 * c.headShots));
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelCompletePanel/Rewards/BodyShot"), std::to_string(50 * c.bodyShots));
        EXPECT_EQ(Ui().Total_Reward, c.total);

        // Checked at 0.45, 0.6 and 1.1 seconds: still blank, part of the way up, and finished. The
        // score is stored with the end of the count, so it is still 0 in the middle.
        StepSeconds(0.45f);
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelCompletePanel/Rewards/Total"), "") << "waits half a second";
        StepSeconds(0.15f);
        // The field has to hold a number by now, since std::stoi throws on an empty text.
        int shown = std::stoi(TextOf("Canvas/LevelResultPanel/LevelCompletePanel/Rewards/Total"));
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, c.total);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreF"), 0);

        StepSeconds(0.5f);
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelCompletePanel/Rewards/Total"), std::to_string(c.total));
        EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreF"), c.total);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalHighScoreA"), c.highAfter);
        EXPECT_TRUE(Logged("----TotalScore::::" + std::to_string(c.total)));
        EXPECT_EQ(Ui().TotalCash(), 4000) << "the score total never replaces the wallet";
        // One more frame, to catch a wallet written back to the store late.
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), 4000);
    }
}

TEST_F(Panels, CompletionRewardShownTwiceForOneResultAddsOnce) {
    OpenInterface();
    Ui().Call_LevelComplete();
    // The second call comes while the first count-up is still in its half-second wait. Two seconds
    // later the score holds 500 and not 1000, so one result is paid once.
    StepSeconds(0.3f);
    Ui().Call_LevelComplete();
    StepSeconds(2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreF"), 500);
}

TEST_F(Panels, FailureRewardIs150OnlyWhileTheFailCountIsOneAndThenZeroForTheRun) {
    struct Step_ {
        const char* what;
        bool completeFirst;
        bool restartFirst;
        int shown;
    };
    // The failure count goes 1, 2, 3 and then 1 again. A completion does not reset it but an app
    // restart does, so the first and last rows pay 150 and the two between pay nothing.
    const Step_ steps[] = {
        {"first failure", false, false, 150},
        {"second failure in a row", false, false, 0},
        {"failure after a completion", true, false, 0},
        {"failure after an app restart and a completion", true, true, 150},
    };
    OpenInterface();
    // Follows the stored score through all rows: 150, 150, 150, then 300. The score survives the
    // restart, although the failure count does not.
    int total = 0;
    for (const Step_& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.restartFirst) {
            RestartApp();
            OpenInterface();
        }
        if (s.completeFirst) {
            StartLevel(0);
            // Without an objective reward, and with the shot counts at zero, the completion adds
            // nothing. The running total then holds failure rewards alone.
            Ui().Objective_Reward = 0;
            Ui().Call_LevelComplete();
            StepSeconds(1.0f);
        }
        StartLevel(0);
        Ui().Call_LevelFail();
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Rewards/Objective"), std::to_string(s.shown));
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Rewards/HeadShot"), "0");
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Rewards/BodyShot"), "0");
        int wallet = Ui().TotalCash();
        // The failure panel waits a full second, twice as long as the completion panel: nothing is
        // stored at 0.95 seconds and the sum is in by 1.35.
        StepSeconds(0.95f);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreF"), total) << "waits a second";
        StepSeconds(0.4f);
        total += s.shown;
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Rewards/Total"), std::to_string(s.shown));
        EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreF"), total);
        EXPECT_EQ(Ui().TotalCash(), wallet);
    }
    EXPECT_TRUE(Logged("----FailCount:::1"));
}

TEST_F(Panels, FailureCountWrapsAtSeven) {
    OpenInterface();
    // Eight failures pass the wrap once: the seventh gives 7 % 7 = 0 and the eighth starts again
    // at 1.
    for (int i = 1; i <= 8; ++i) {
        StartLevel(0);
        Ui().Call_LevelFail();
        EXPECT_EQ(UI_Handler::mi_FailCount, i % 7);
    }
}

// ---------------------------------------------------------------- instruction, extra life, exit

TEST_F(Panels, InstructionCloseShowsTheTutorialFadesItOnRealTimeAndHidesIt) {
    OpenInterface();
    Find("Canvas/GameHud/Instruction")->SetActive(true);
    Ui().Onclickinstructionclose();
    auto* text = Get<Text>("Canvas/GameHud/Tutorial");
    EXPECT_TRUE(Shown("Canvas/GameHud/Tutorial"));
    EXPECT_FALSE(Shown("Canvas/GameHud/Instruction"));
    // The text stays opaque for the first two seconds. At 1.9 the alpha is still 1, and the next
    // 0.2 seconds carry it 0.1 into the fade.
    StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    StepSeconds(0.2f);
    // Half the game speed: the fade still ends three real seconds later.
    Time::SetTimeScale(0.5f);
    StepSeconds(1.5f);
    // The fade has run 0.1 + 1.5 = 1.6 of its 3 real seconds, so about 0.47 is left. At half game
    // speed it would be nearer 0.72 if it followed game time. The tolerance of 0.02 is worth about
    // 0.06 seconds of fading.
    EXPECT_NEAR(text->color.a, 1.0f - 1.6f / 3.0f, 0.02f);
    // Takes the fade to 3.2 real seconds, past its end, so the alpha has to be exactly 0 and not
    // below it.
    StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(text->color.a, 0.0f);
    // Game time is now 3.65 s; the tutorial goes at 6 s of game time.
    Time::SetTimeScale(1.0f);
    // Game time reaches 5.85 here and 6.15 after the next wait, one on each side of the 6-second
    // mark.
    StepSeconds(2.2f);
    EXPECT_TRUE(Shown("Canvas/GameHud/Tutorial"));
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("Canvas/GameHud/Tutorial")) << "hidden four game seconds after the fade began";
}

TEST_F(Panels, ExtraLifeContinueChangesNothing) {
    StartLevel(0);
    ASSERT_TRUE(app->LoadNow("UIScene"));
    Ui().Call_LevelFail();
    Ui().Call_LifePanel();
    ASSERT_TRUE(Shown("Canvas/LifeCanvas"));
    // Wallet, stored failure count and current panel are noted once, before the loop, so a change
    // made in any round would still show in the later ones.
    const int wallet = Ui().TotalCash();
    const int fails = PlayerPrefs::GetInt("LF_CountA");
    const std::string current = Current();
    // Two named buttons and an empty name all leave the canvas open. Of the names tried here,
    // "Close" is the one that shuts it.
    for (const char* button : {"Continue", "Revive", ""}) {
        SCOPED_TRACE(button);
        Ui().OnBtn_Click(button);
        Ui().Call_AddExtraLife();
        Step();
        EXPECT_TRUE(Shown("Canvas/LifeCanvas"));
        EXPECT_EQ(Ui().TotalCash(), wallet);
        EXPECT_EQ(PlayerPrefs::GetInt("LF_CountA"), fails);
        EXPECT_EQ(Current(), current);
        EXPECT_EQ(ActiveScene(), "UIScene");
    }
    Ui().OnBtn_Click("Close");
    EXPECT_FALSE(Shown("Canvas/LifeCanvas"));
    // Opened again to test the second way out, the call that follows a watched video.
    Ui().Call_LifePanel();
    Ui().Call_AFterVideoSucces();
    EXPECT_FALSE(Shown("Canvas/LifeCanvas"));
}

TEST_F(Panels, ExitCanvasPlayOnClosesItAfterAShortDelayAndExitQuits) {
    OpenInterface();
    Find("Canvas/ExitCanvas")->SetActive(true);
    // Time stands still, as in a stopped game. The press has to set the scale to 1 at once, before
    // the canvas closes.
    Time::SetTimeScale(0.0f);
    Ui().Btn_PlayOnClick();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Still open at 0.2 seconds and closed by 0.4.
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("Canvas/ExitCanvas"));
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown("Canvas/ExitCanvas"));
    EXPECT_FALSE(app->QuitRequested());
    Ui().Btn_ExitClick();
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(Panels, RateClosingLoadsTheLoadingSceneThenLeavesTheGunPage) {
    OpenInterface();
    Ui().rateclosingFun();
    Step();
    EXPECT_TRUE(Playing("click")) << "the menu button sound";
    EXPECT_EQ(ActiveScene(), "Loading");

    // The menu of the next menu scene takes the hand-over.
    ASSERT_TRUE(app->LoadNow("UIScene"));
    // The gun page is opened in the new scene, but nothing here asks to leave it. That has to come
    // from the rate closing done before the scene changes.
    Menu_Handler::_instance->GunSelectionIn();
    // By one second the loading panel has replaced the gun page, and the level page follows within
    // the next 0.6 seconds, as it does after GunSelectionOut.
    StepSeconds(1.0f);
    EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
    EXPECT_FALSE(Shown("Canvas/GunPage"));
    StepSeconds(0.6f);
    EXPECT_TRUE(Shown("Canvas/LevelPage"));
    EXPECT_EQ(Ui().pageState, PageState::LEVEL);
}

}  // namespace
