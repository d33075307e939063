/*
 * Runs whole levels through the game fixture and checks what the player would see. A hit or a miss
 * is raised on the static AS_BulletHiter events; mGameManager turns hits into score, which reaches
 * UIManager and the on-screen texts, while LevelManager handles the level data, the giant and the
 * bonus countdown. Much state is static or stored in PlayerPrefs and outlives a level start, so
 * tests set it before StartLevel and use FreshApp where cases must not affect each other. Timed
 * behaviour is checked by stepping to just before and just after the moment it is due.
 */
#include "game_fixture.h"
#include "game/play/game_var.h"
#include "game/play/invoke_time_object.h"
#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/progression/spin.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/main_camera_controller.h"
#include "game/shooting/player_movements.h"

using namespace engine;
using game_test::GameTest;

namespace {

class LevelRuntime : public GameTest {
protected:
    // Looked up anew on each call, so no pointer is kept from one level start to the next.
    mGameManager* Controller() const { return Get<mGameManager>("LevelRuntime"); }
    LevelManager* Runtime() const { return LevelManager::levelManager; }
    // The event does not carry the points; the listener reads them from localScore, which must
    // therefore be set before the first raise. Each raise adds the same value again, so Hit(7, 2)
    // gives 14.
    void Hit(int points, int times = 1) {
        mGameManager::localScore = points;
        for (int i = 0; i < times; ++i) AS_BulletHiter::OnShootEvent.Raise(true);
    }
    // A returning player's bonus level: no first-time card holds the clock.
    void StartBonusLevel() {
        // A stored 0 means that the card has already been shown.
        PlayerPrefs::SetInt("Isfirsttime", 0);
        StartLevel(5);
    }
};

TEST_F(LevelRuntime, ShootEventsAddTheLatestHitOncePerEvent) {
    struct Case {
        const char* what;
        int points;
        int events;
        int total;
        const char* shown;
    };
    const Case cases[] = {
        {"a hit worth nothing", 0, 1, 0, "0/20"},
        {"one hit", 7, 1, 7, "7/20"},
        {"one hit whose event is raised twice", 7, 2, 14, "14/20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the level again for each case, so the totals begin at 0 and do not add up over
        // the table.
        StartLevel(0);
        // Hidden first, so that a visible badge at the end can come only from the hit.
        Find("Canvas/GameHud/ScoreBadge")->SetActive(false);
        Hit(c.points, c.events);
        EXPECT_EQ(Controller()->totalScore, c.total);
        EXPECT_EQ(Controller()->tempscore, c.total);
        EXPECT_EQ(UIManager::instanceRef->tempscore, c.total);
        EXPECT_EQ(TextOf("Canvas/GameHud/ScoreText"), c.shown);
        // The display is updated even when the hit adds nothing.
        EXPECT_TRUE(Shown("Canvas/GameHud/ScoreBadge"));
    }
}

TEST_F(LevelRuntime, LevelStartClearsTheLastHitAndSetsUpTheDisplay) {
    // localScore is static and would carry a value over from an earlier level, so a leftover 9 is
    // planted for the start to clear.
    mGameManager::localScore = 9;
    StartLevel(0);
    EXPECT_EQ(mGameManager::localScore, 0);
    EXPECT_EQ(UIManager::_bulletcount, 3);
    EXPECT_EQ(UIManager::instanceRef->TargetScore(), 20);
    EXPECT_EQ(TextOf("Canvas/GameHud/ScoreText"), "0/20");
    EXPECT_EQ(TextOf("Canvas/GameHud/Stars/Star2"), "30");
    EXPECT_EQ(CountLogged("Subscribd"), 2);
    EXPECT_TRUE(Logged("Not bonus"));
    EXPECT_TRUE(Shown("Canvas/GameHud/BulletObject"));
    EXPECT_FALSE(Shown("Canvas/GameHud/TimerText"));
}

TEST_F(LevelRuntime, FirstTimeInstructionShowsOnlyOnTheFirstLevelStartEver) {
    StartLevel(0);
    EXPECT_TRUE(Shown("Canvas/GameHud/Instruction"));
    EXPECT_TRUE(PlayerPrefs::HasKey("Isfirsttime"));
    EXPECT_EQ(PlayerPrefs::GetInt("Isfirsttime", -1), 0);

    // Forced on, so that the retry has to hide the card and cannot pass just because it was hidden
    // already.
    Find("Canvas/GameHud/Instruction")->SetActive(true);
    StartLevel(0);
    EXPECT_FALSE(Shown("Canvas/GameHud/Instruction")) << "a retry";

    // The restart keeps the preferences, so the stored flag still holds the card back, even on
    // another level.
    RestartApp();
    StartLevel(1);
    EXPECT_FALSE(Shown("Canvas/GameHud/Instruction")) << "after a restart";
}

TEST_F(LevelRuntime, LeavingTheLevelUnsubscribesFromTheHitDispatcher) {
    StartLevel(0);
    EXPECT_EQ(AS_BulletHiter::OnShootEvent.Count(), 1u);
    EXPECT_EQ(AS_BulletHiter::OnBulletMissEvent.Count(), 1u);
    // The load is carried out in the following Step, which is why the listener counts are read
    // after it. The events are static and outlive the scene, so a listener left on them would
    // belong to a level that is gone.
    SceneManager::LoadScene("UIScene");
    Step();
    EXPECT_EQ(AS_BulletHiter::OnShootEvent.Count(), 0u);
    EXPECT_EQ(AS_BulletHiter::OnBulletMissEvent.Count(), 0u);
}

// Levels 2 and 4 show the giant on every start, and 6 and 12 leave it to a draw. Level 11 never
// shows it, although it lies between two levels that draw.
TEST_F(LevelRuntime, GiantShowsByLevelIndex) {
    enum Expect { Always, Never, Sometimes };
    struct Case {
        int level;
        Expect expect;
    };
    const Case cases[] = {{2, Always}, {4, Always}, {0, Never},  {1, Never},     {3, Never},
                          {5, Never},  {11, Never}, {6, Sometimes}, {12, Sometimes}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        int shown = 0;
        const int starts = 12;
        for (int seed = 0; seed < starts; ++seed) {
            // Fixed seeds 0 to 11 make the twelve draws the same on every run, so the "Sometimes"
            // cases cannot fail by chance.
            Random::InitState(static_cast<uint32_t>(seed));
            // Without this, "Giant yes" from an earlier start would still be found.
            logs.clear();
            StartLevel(c.level);
            bool visible = Shown("Giant");
            EXPECT_EQ(visible, Runtime()->giantprobability == 0);
            EXPECT_EQ(visible, Logged("Giant yes"));
            shown += visible ? 1 : 0;
        }
        if (c.expect == Always) {
            EXPECT_EQ(shown, starts);
        } else if (c.expect == Never) {
            EXPECT_EQ(shown, 0);
        } else {
            // Both bounds are strict: the twelve starts must include at least one with the giant
            // and one without.
            EXPECT_GT(shown, 0);
            EXPECT_LT(shown, starts);
        }
    }
}

// Calls the draw directly and does not restart the level 3000 times. Values run from 0 to 2 and 0
// shows the giant, so about 1000 hits are expected. The standard deviation is near 26, which makes
// the margin of 100 almost four of them.
TEST_F(LevelRuntime, GiantDrawFromLevelSixOnShowsItInAboutOneStartInThree) {
    StartLevel(6);
    const int draws = 3000;
    int shown = 0;
    for (int i = 0; i < draws; ++i) {
        Runtime()->GiantChance();
        ASSERT_GE(Runtime()->giantprobability, 0);
        ASSERT_LE(Runtime()->giantprobability, 2);
        shown += Runtime()->giantprobability == 0 ? 1 : 0;
    }
    EXPECT_NEAR(shown, draws / 3, 100);
}

TEST_F(LevelRuntime, ALevelMissingFromTheThemeFallsBackToItsFirstLevel) {
    // The fallback reports an error, which has to be announced to the fixture as expected.
    expectedErrors = 1;
    StartLevel(7);
    ASSERT_TRUE(Runtime()->currentLevelData);
    EXPECT_EQ(Runtime()->currentLevelData->levelNumber, 0);
    EXPECT_TRUE(Shown("Levels/Level0"));
    // Guards the read of errors[0] below; the message must name the level asked for, 7, not the
    // level 0 used in its place.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("level 7"), std::string::npos);
}

TEST_F(LevelRuntime, BonusCountdownWaitsForTheBanner) {
    StartBonusLevel();
    Leveldata* level = Runtime()->currentLevelData.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Logged("bonus"));
    EXPECT_FALSE(Shown("Canvas/GameHud/BulletObject"));
    EXPECT_TRUE(Shown("Canvas/GameHud/BonusBanner"));
    EXPECT_EQ(TextOf("Canvas/GameHud/BulletObject/BulletsText"), "5") << "the level start rewrites the hidden count";

    // Just short of the banner's three seconds: the countdown must still be at its full 10.
    StepSeconds(2.9f);
    EXPECT_TRUE(Shown("Canvas/GameHud/BonusBanner"));
    EXPECT_FALSE(Shown("Canvas/GameHud/TimerText"));
    EXPECT_FLOAT_EQ(level->currenttime, 10.0f);

    // Now 4.1 seconds in, of which about 1.1 came after the banner, so close to 8.9 remain. The
    // timer text rounds to the nearest second and would read "9".
    StepSeconds(1.2f);
    EXPECT_FALSE(Shown("Canvas/GameHud/BonusBanner"));
    EXPECT_TRUE(Shown("Canvas/GameHud/TimerText"));
    EXPECT_LT(level->currenttime, 10.0f);
    EXPECT_GT(level->currenttime, 8.5f);
    EXPECT_EQ(TextOf("Canvas/GameHud/TimerText"), std::to_string(std::lround(level->currenttime)));
}

TEST_F(LevelRuntime, BonusCountdownHoldsWhileAFinalBulletFliesOrTheStoreIsOpen) {
    for (bool storeOpen : {false, true}) {
        SCOPED_TRACE(storeOpen ? "store panel shown" : "final bullet in flight");
        // Switches on or off whichever of the two conditions this pass is about; both must stop
        // the countdown in the same way.
        auto hold = [this, storeOpen](bool on) {
            if (storeOpen)
                Find("Canvas/GameHud/StorePanel")->SetActive(on);
            else
                PlayerPrefs::SetInt("FinalBulletShot", on ? 1 : 0);
        };
        StartBonusLevel();
        // Gets past the banner and about half a second into the countdown, so that a clock which
        // is held can be told from one that has not started.
        StepSeconds(3.5f);
        Leveldata* level = Runtime()->currentLevelData.Get();
        float before = level->currenttime;
        std::string shown = TextOf("Canvas/GameHud/TimerText");
        hold(true);
        StepSeconds(2.0f);
        EXPECT_FLOAT_EQ(level->currenttime, before);
        EXPECT_EQ(TextOf("Canvas/GameHud/TimerText"), shown);
        hold(false);
        StepSeconds(1.0f);
        // Only the one second after the release is taken off; the two held seconds are not charged
        // later.
        EXPECT_NEAR(level->currenttime, before - 1.0f, 0.05f);
    }
}

TEST_F(LevelRuntime, BonusCountdownWaitsForTheFirstTimeCardAndTheLoadingScreen) {
    StartLevel(5);
    Leveldata* level = Runtime()->currentLevelData.Get();
    ASSERT_TRUE(Shown("Canvas/GameHud/Instruction")) << "a first-time player";
    // Twice the length of the banner, so only the card can be holding the clock here.
    StepSeconds(6.0f);
    EXPECT_FLOAT_EQ(level->currenttime, 10.0f) << "the card is up";

    UI_Handler::_instance->Onclickinstructionclose();
    Find("Canvas/LoadingPanel")->SetActive(true);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(level->currenttime, 10.0f) << "the loading screen is up";

    Find("Canvas/LoadingPanel")->SetActive(false);
    StepSeconds(1.0f);
    // The countdown starts straight away with no second wait for the banner, so one second leaves
    // 9.
    EXPECT_NEAR(level->currenttime, 9.0f, 0.05f);
}

// Two points of time matter: when the countdown reaches 0 and when the level closes three seconds
// later. With 20 points the first comes after 3 seconds of banner and 10 of countdown, and two
// stars pay 2 x 50 = 100. With 30 points the target is met at once, the time drops to 0, and three
// stars pay 150.
TEST_F(LevelRuntime, BonusLevelEndsThreeSecondsAfterItsEndAndPaysStarsTimesCashOnce) {
    struct Case {
        const char* what;
        int points;
        double endsAfter;  // seconds after the hit: the banner and the countdown, or at once
        int payment;
    };
    const Case cases[] = {
        {"time runs out with two stars", 20, 13.0, 2 * 50},
        {"target reached with time left", 30, 0.0, 3 * 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        StartBonusLevel();
        logs.clear();
        Hit(c.points);
        EXPECT_FALSE(Shown("Canvas/GameHud/ScoreBadge")) << "no badge in a bonus level";
        Leveldata* level = Runtime()->currentLevelData.Get();
        const double hitAt = app->GetClock().time;
        // The frame limit keeps a countdown that never ends from hanging the test; the assertion
        // below then fails instead.
        for (int i = 0; i < 2000 && level->currenttime > 0.0f; ++i) Step();
        ASSERT_FLOAT_EQ(level->currenttime, 0.0f);
        EXPECT_NEAR(app->GetClock().time - hitAt, c.endsAfter, 0.1);
        // Later passes over the countdown still see the end; none may schedule the end again.
        for (int i = 0; i < 3; ++i) Runtime()->BonuslevelTime();
        // 2.9 and then 0.2 more seconds step across the three-second mark: the level is still
        // loaded and unpaid before it and has left after it.
        StepSeconds(2.9f);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "TestTheme");
        EXPECT_EQ(UI_Handler::_instance->mi_TotalGainCash, 0);
        StepSeconds(0.2f);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "UIScene");
        StepSeconds(3.0f);
        EXPECT_EQ(CountLogged("InvokePopup"), 1);
        EXPECT_EQ(UI_Handler::_instance->mi_TotalGainCash, c.payment) << "stars x cash, and no completion payment";
        EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), c.payment);
        // These two cases earn one star per 10 points, so 20 stores 2 and 30 stores 3.
        EXPECT_EQ(PlayerPrefs::GetInt("Level5"), c.points / 10);
        EXPECT_TRUE(Shown("Canvas/Popups/Backdrop2/Popup")) << "level 5 is followed by popup 2";
    }
}

TEST_F(LevelRuntime, ControlSchemeIsPointerAxesOffPhonesUnlessTesting) {
    for (bool isTest : {false, true}) {
        SCOPED_TRACE(isTest ? "Is_Test" : "plain");
        OpenInterface();
        // Loaded directly so that Is_Test can be set before the first frame, in which the control
        // scheme is chosen.
        ASSERT_TRUE(app->LoadNow("TestTheme"));
        Get<GameVar>("LevelRuntime")->Is_Test = isTest;
        Step();
        EXPECT_EQ(GameVar::myScript, Get<GameVar>("LevelRuntime"));
        EXPECT_EQ(GameVar::GameControlles, isTest ? 3 : 1);
    }
}

TEST_F(LevelRuntime, AMissReturnsTheGunOnlyWhenTheCameraHasStayed) {
    for (bool stayed : {false, true}) {
        SCOPED_TRACE(stayed ? "camera stayed" : "camera still moving");
        StartLevel(0);
        auto* gun = Get<GunController>("KitControlls/PlayerRig/ViewCamera/GunRig");
        auto* view = Get<PlayerMovements>("PlayerView");
        Get<MainCameraController>("MainCamera")->tempResult = stayed;
        // Ready and Stop differ from the Idle and Start that a return sets, so the checks can tell
        // a returned gun from one left alone.
        gun->gunState(GunController::GunState::Ready);
        view->shootState = PlayerMovements::RayState::Stop;
        logs.clear();
        AS_BulletHiter::OnBulletMissEvent.Raise(true);
        EXPECT_TRUE(Logged("Bullet Missed"));
        EXPECT_EQ(gun->gunState(), stayed ? GunController::GunState::Idle : GunController::GunState::Ready);
        EXPECT_EQ(view->shootState, stayed ? PlayerMovements::RayState::Start : PlayerMovements::RayState::Stop);
    }
}

TEST_F(LevelRuntime, StartGamePushesItsStateToTheViewAfterTheDelay) {
    StartLevel(0);
    mGameManager* controller = Controller();
    auto* view = Get<PlayerMovements>("PlayerView");
    // The controller's own state changes within this call, while the view gets it only after the
    // delay of 0.5 seconds; the checks on both sides of the Step pin down that order.
    controller->StartGame(0.5f);
    EXPECT_TRUE(Logged("GameStarts"));
    EXPECT_EQ(controller->currentState, mGameManager::GameState::GameStart);
    EXPECT_EQ(view->currentState, mGameManager::GameState::none);
    StepSeconds(0.6f);
    EXPECT_EQ(view->currentState, mGameManager::GameState::GameStart);

    controller->ResetGame(0.2f);
    StepSeconds(0.3f);
    EXPECT_TRUE(Logged("RESET GAME"));
    EXPECT_EQ(controller->currentState, mGameManager::GameState::YetToStart);
}

TEST_F(LevelRuntime, TheInterfaceBroughtAgainByAMenuLoadRemovesItself) {
    StartLevel(0);
    UIManager* scoring = UIManager::instanceRef;
    UI_Handler* panels = UI_Handler::_instance;
    SceneManager::LoadScene("UIScene");
    // Gives the load and the removal of the second interface time to finish. The instances that
    // were there first must survive, as the saved pointers confirm.
    Step(2);
    EXPECT_EQ(UIManager::instanceRef, scoring);
    EXPECT_EQ(UI_Handler::_instance, panels);
    EXPECT_EQ(app->FindObjectsOfType<UIManager>(true).size(), 1u);
}

TEST_F(LevelRuntime, BannerHidesItselfAndClosesItsPage) {
    struct Case {
        InvokeTimeObject::WhichPage page;
        bool popupClosed;
        bool logsNothing;
    };
    // SPINPAGE closes the wheel's reward popup, UNLOCKONEGUN only logs "nothing", and NONE does
    // neither, though the banner and its ribbon hide in all three cases.
    const Case cases[] = {{InvokeTimeObject::WhichPage::SPINPAGE, true, false},
                          {InvokeTimeObject::WhichPage::UNLOCKONEGUN, false, true},
                          {InvokeTimeObject::WhichPage::NONE, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        OpenInterface();
        logs.clear();
        GameObject* wheel = GameObject::Create("Wheel");
        GameObject* popup = GameObject::Create("RewardPopup", &wheel->transform);
        wheel->AddComponent<Spin>()->spinrewardpopup.Reset(popup);
        GameObject* ribbon = GameObject::Create("BannerRibbon");
        ribbon->SetActive(false);
        GameObject* banner = GameObject::Create("Banner");
        // Switched off while it is set up, so that the ribbon and the page are assigned before the
        // component is enabled; enabling it shows the ribbon and starts the wait.
        banner->SetActive(false);
        auto* timed = banner->AddComponent<InvokeTimeObject>();
        timed->ribbon.Reset(ribbon);
        timed->whichPage = c.page;
        banner->SetActive(true);
        EXPECT_TRUE(ribbon->ActiveSelf());
        // Together with the 0.2 seconds below this brackets the hiding, which falls between 2.4
        // and 2.6 seconds.
        StepSeconds(2.4f);
        EXPECT_TRUE(banner->ActiveSelf());
        StepSeconds(0.2f);
        EXPECT_FALSE(banner->ActiveSelf());
        EXPECT_FALSE(ribbon->ActiveSelf());
        EXPECT_EQ(popup->ActiveSelf(), !c.popupClosed);
        EXPECT_EQ(Logged("nothing"), c.logsNothing);
    }
}

}  // namespace
