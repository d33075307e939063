/*
 * Follows a level's score from a hit to its stars, result, payment and stored progress, and then
 * through the pages and popups that come after. A test sets the bullets left and the score and
 * raises the shoot event or runs the failure check. It then steps the app, because payments, pages
 * and popups can arrive frames or seconds later. Results are read from the interface, from the
 * live wallet and from PlayerPrefs, so that what is shown, held and saved must agree.
 */
#include "game_fixture.h"
#include "game/play/m_game_manager.h"
#include "game/play/score_text_behaviour.h"
#include "game/progression/level_selection.h"
#include "services/ad_manager.h"
#include "services/plugin_manager.h"

using namespace engine;
using game_test::GameTest;

namespace {

// Short cuts for playing a level without aiming: they write the static score and bullet count that
// the game reads and raise its own event.
class Scoring : public GameTest {
protected:
    UIManager& Ui() const { return *UIManager::instanceRef; }
    // The live total in memory; the tests compare it with the stored Cashadded to see that a
    // payment was saved as well.
    int Wallet() const { return UI_Handler::_instance->mi_TotalGainCash; }
    // Points are the level's whole score, not an addition to it. The score is written before the
    // event is raised, so the handlers already see it.
    void Hit(int points) {
        mGameManager::localScore = points;
        AS_BulletHiter::OnShootEvent.Raise(true);
    }
    // Plays level 0 down to its last bullet with the given total, then the failure check.
    void FailLevelZero(int total) {
        // The bullets are set to 0 before the hit, so the hit counts as the last one. The total
        // must stay below 20, since at that target the last bullet wins the level. A total of 0
        // raises no event at all.
        StartLevel(0);
        UIManager::_bulletcount = 0;
        if (total) Hit(total);
        Ui().GameoverCheck();
        Step(2);
    }
    // Lists the clips of one-shot voices only, so a looping voice such as music does not disturb
    // the comparison.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> clips;
        for (const VoiceState& v : AudioModule::Of(*app).Voices())
            if (v.oneShot) clips.push_back(v.clip);
        return clips;
    }
};

// In level 0, 15 points give one star, 20 two and 30 three. Three stars win at once, while two win
// only when no bullets are left, so 20 points with two bullets in hand leaves the level running.
TEST_F(Scoring, NormalLevelIsWonAtTheThirdStarOrOnTheLastBulletAtTheTarget) {
    struct Case {
        const char* what;
        int bulletsLeft;
        int points;
        bool won;
        int stars;
    };
    const Case cases[] = {
        {"third star with bullets left", 2, 30, true, 3},
        {"last bullet reaches the target", 0, 20, true, 2},
        {"target reached with bullets left", 2, 20, false, 2},
        {"last bullet below the target", 0, 15, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        StartLevel(0);
        UIManager::_bulletcount = c.bulletsLeft;
        Hit(c.points);
        EXPECT_EQ(Ui()._starCount, c.stars);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown("Canvas/GameHud/Stars/Star" + std::to_string(i) + "/Lit"), i < c.stars);
        // The win is decided inside the event, but the money follows a frame later, so both are
        // checked before the step.
        EXPECT_EQ(Ui().isfinishedlevel, c.won);
        EXPECT_EQ(Wallet(), 0) << "the payment waits for the next frame";

        Step();
        EXPECT_EQ(Wallet(), c.won ? 2000 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), Wallet());
        EXPECT_EQ(Ui().iswon, c.won);
        // The default of -1 tells a missing key from a stored 0, which is what an unfinished level
        // must hold.
        EXPECT_EQ(PlayerPrefs::GetInt("Level0", -1), c.won ? c.stars : 0) << "the level page creates the key";
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_LevelsF"), c.won ? 1 : 0) << "the unlock comes with the result";
        EXPECT_EQ(TextOf("Canvas/Wallet"), std::to_string(Wallet()));

        // The result page comes about a second after the win, and only a won level leaves its
        // scene for UIScene.
        StepSeconds(1.1f);
        EXPECT_EQ(Shown("Canvas/WellDonePage"), c.won);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.won ? "UIScene" : "TestTheme");
        if (c.won) {
            EXPECT_EQ(TextOf("Canvas/WellDonePage/LevelCash"), "2000");
            EXPECT_FALSE(Shown("Canvas/GameHud"));
        }
    }
}

// The second win, with two stars, must not lower the stored three, yet it pays in full: 2000 and
// 2000 make 4000.
TEST_F(Scoring, ReplayingALevelWithFewerStarsKeepsItsBestCount) {
    StartLevel(0);
    Hit(30);
    StepSeconds(1.5f);
    ASSERT_EQ(PlayerPrefs::GetInt("Level0"), 3);

    StartLevel(0);
    EXPECT_FALSE(Ui().iswon) << "cleared by the level set-up";
    // Without this, 20 points would not finish the level, and the test would pass without a second
    // result to record.
    UIManager::_bulletcount = 0;
    Hit(20);
    StepSeconds(1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("Level0"), 3);
    EXPECT_EQ(Get<Levelinfo>("Canvas/LevelPage/Strip/Slot0/Level")->stars, 3);
    EXPECT_EQ(Wallet(), 4000);
}

TEST_F(Scoring, StarRecordSurvivesARestartOfTheApp) {
    StartLevel(0);
    Hit(30);
    StepSeconds(1.5f);
    ASSERT_EQ(PlayerPrefs::GetInt("Level0"), 3);

    // Drops what the run holds in memory, so the best count to compare with can only come from the
    // store.
    RestartApp();
    StartLevel(0);
    UIManager::_bulletcount = 0;
    Hit(20);
    StepSeconds(1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("Level0"), 3) << "the record is read from the store, not from this run";
}

TEST_F(Scoring, QuittingOnTheWellDonePageKeepsTheWinsUnlockWithItsStarsAndCash) {
    StartLevel(0);
    Hit(30);
    StepSeconds(1.5f);
    ASSERT_TRUE(Shown("Canvas/WellDonePage"));

    // Restarts while the page is still open, without pressing anything on it, so the unlock, stars
    // and cash must have been saved by then.
    RestartApp();
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_LevelsF"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level0"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), 2000);
}

TEST_F(Scoring, ContinuingFromTheWellDonePageUnlocksOnlyOnce) {
    StartLevel(0);
    Hit(30);
    StepSeconds(1.5f);
    ASSERT_EQ(PlayerPrefs::GetInt("Unlocked_LevelsF"), 1);
    // Leaving the page shows the complete panel and must not count the same win again, so the
    // unlock stays at 1.
    Ui().Popupactive();
    ASSERT_TRUE(Shown("Canvas/LevelResultPanel/LevelCompletePanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_LevelsF"), 1);
}

// The failure itself pays 200, and a watched video adds 200 once. A reward event pays only if a
// loaded video was shown for it, however many presses or events arrive.
TEST_F(Scoring, FailPanelVideoPaysOnlyAsTheRewardOfAWatchedVideo) {
    struct Case {
        const char* what;
        bool videoLoaded;
        int presses;
        int rewards;  // reward events the advert network sends afterwards
        int wallet;
    };
    const Case cases[] = {
        {"no video: presses pay nothing", false, 3, 0, 200},
        {"no video: a late reward event pays nothing", false, 1, 1, 200},
        {"a watched video pays once", true, 1, 1, 400},
        {"one video, many presses and reward events, pays once", true, 3, 3, 400},
        {"a video shown but not watched to the end pays nothing", true, 1, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        FailLevelZero(5);
        ASSERT_EQ(Wallet(), 200);
        ADManager* ads = ADManager::Instance();
        ASSERT_NE(ads, nullptr);
        // Without this call no video is ready, and the presses below must leave nothing behind
        // that a late reward event could pay out.
        if (c.videoLoaded) ads->HandleRewardedAdLoaded();
        for (int i = 0; i < c.presses; ++i) Ui().WatchFailedVideo();
        // Sent separately from the presses, so a case can have a video with no reward or a reward
        // with no video.
        for (int i = 0; i < c.rewards; ++i) ads->HandleUserEarnedReward();
        Step();
        EXPECT_EQ(Wallet(), c.wallet);
        EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), c.wallet);
    }
}

TEST_F(Scoring, FailureCheckWithBulletsLeftOnlyRefreshesTheCount) {
    StartLevel(0);
    UIManager::_bulletcount = 1;
    // With a bullet left the check must not fail the level; it only writes the count to the
    // display.
    Ui().GameoverCheck();
    EXPECT_FALSE(Logged("failed"));
    EXPECT_EQ(TextOf("Canvas/GameHud/BulletObject/BulletsText"), "1");
}

TEST_F(Scoring, ALostLevelPays200AndShowsTheTotalAsShown) {
    // 15 is one star's worth but below the target of 20, so the level is lost with points on the
    // board.
    FailLevelZero(15);
    EXPECT_TRUE(Logged("failed"));
    EXPECT_TRUE(Logged("FAILED"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "UIScene");
    EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Score"), "Score:15");
    EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Earned"), "200");
    EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Total"), "200");
    EXPECT_EQ(Wallet(), 200);
    EXPECT_EQ(TextOf("Canvas/Wallet"), "200") << "the pages' wallet follows the payment";
    EXPECT_EQ(Ui().currentlevelcashearned, 200);
    EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), 200);
    EXPECT_TRUE(Shown("Canvas/LevelResultPanel/LevelFailPanel"));
    EXPECT_TRUE(Get<Button>("Canvas/LevelResultPanel/LevelFailPanel/Next")->interactable);
    // Counts failures in the store; the next test relies on it lasting through a restart.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelFailTime"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LF_CountA"), 1);
}

// The first failure stores a count of 1. The second, after a restart, finds it, opens popup 3 in
// place of the fail panel and sets the count back to 0, so the third shows the panel again.
TEST_F(Scoring, EverySecondFailureAcrossRestartsShowsPopupThreeFirst) {
    FailLevelZero(5);
    EXPECT_TRUE(Shown("Canvas/LevelResultPanel/LevelFailPanel"));

    RestartApp();
    FailLevelZero(5);
    EXPECT_TRUE(Shown("Canvas/Popups/Backdrop3/Popup"));
    EXPECT_EQ(Ui().whichpopup, 3);
    EXPECT_FALSE(Shown("Canvas/LevelResultPanel/LevelFailPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelFailTime"), 0);
    EXPECT_EQ(Ui().levelfailedtimes, 0);
    EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Score"), "Score:5");
    EXPECT_EQ(Wallet(), 400) << "each failure pays";

    // Closed by hand, so the later check shows that the third failure did not open it again.
    Find("Canvas/Popups/Backdrop3")->SetActive(false);
    FailLevelZero(5);
    EXPECT_TRUE(Shown("Canvas/LevelResultPanel/LevelFailPanel"));
    EXPECT_FALSE(Shown("Canvas/Popups/Backdrop3"));
}

TEST_F(Scoring, BadgeShowsThePictureNumberAndSoundOfItsPoints) {
    struct Case {
        int points;
        const char* picture;
        const char* sound;  // nullptr: silent
        const char* label;
    };
    // 5 to 10 points use points0 to points5 and 12 uses points6, while 15 and 20 change the
    // picture without a sound. 11 has no entry, so the picture and label keep what they had,
    // though the badge still appears.
    const Case cases[] = {
        {5, "badge_5", "points0", "+5"},     {6, "badge_6", "points1", "+6"},
        {9, "badge_9", "points4", "+9"},     {10, "badge_10", "points5", "+10"},
        {12, "badge_12", "points6", "+12"},  {15, "badge_15", nullptr, "+15"},
        {20, "badge_20", nullptr, "+20"},    {11, "before", nullptr, "before"},
    };
    StartLevel(0);
    auto* badge = Get<Image>("Canvas/GameHud/ScoreBadge");
    auto* label = Get<Text>("Canvas/GameHud/ScoreBadge/Points");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Longer than the badge's two seconds, so the last case's badge and sound are gone. The
        // assertion below makes sure of the sound.
        StepSeconds(2.5f);
        ASSERT_TRUE(OneShots().empty());
        // A marker value: finding it afterwards proves that the badge left the field alone.
        badge->sprite = "before";
        label->text = "before";
        Ui().ScoreUpdate(0, c.points);
        EXPECT_TRUE(Shown("Canvas/GameHud/ScoreBadge"));
        EXPECT_EQ(badge->sprite, c.picture);
        EXPECT_EQ(label->text, c.label);
        std::vector<std::string> expected;
        if (c.sound) expected.push_back(c.sound);
        EXPECT_EQ(OneShots(), expected);
        StepSeconds(2.1f);
        EXPECT_FALSE(Shown("Canvas/GameHud/ScoreBadge")) << "hides itself after two seconds";
    }
}

// 12 points would set badge_12 and play points6 in a normal level. Here neither happens, but the
// badge still hides itself after two seconds.
TEST_F(Scoring, BadgeInABonusLevelKeepsItsPictureAndIsSilent) {
    StartLevel(5);
    GameObject* go = Find("Canvas/GameHud/ScoreBadge");
    go->SetActive(true);
    auto* badge = go->GetComponent<ScoreTextBehaviour>();
    badge->imgGameScore->sprite = "before";
    badge->Init(12);
    EXPECT_EQ(badge->imgGameScore->sprite, "before");
    EXPECT_TRUE(OneShots().empty());
    StepSeconds(2.1f);
    EXPECT_FALSE(go->ActiveSelf());
}

// The title number is the index plus one, less the bonus levels before it. Index 12 has two before
// it, so 12 + 1 - 2 gives Level11; index 28 has four, which gives Level25.
TEST_F(Scoring, LevelCompleteTitleSkipsTheBonusLevels) {
    struct Case {
        int index;
        const char* title;
    };
    const Case cases[] = {{0, "Level1"},   {4, "Level5"},   {6, "Level6"},         {10, "Level10"},
                          {12, "Level11"}, {22, "Level20"}, {28, "Level25"},       {5, "Bonus Level"},
                          {29, "Bonus Level"}};
    OpenInterface();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        UI_Handler::_instance->selectedLevel = c.index;
        // The panel takes its score from this text and keeps the part before the slash, so 17/20
        // becomes Score:17.
        Get<Text>("Canvas/GameHud/ScoreText")->text = "17/20";
        Ui()._starCount = 2;
        Ui().LevelCompleteUI();
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelCompletePanel/Title"), c.title);
        EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelCompletePanel/Score"), "Score:17");
        // Stars are numbered from 0, so a count of two lights Star0 and Star1 and leaves Star2
        // off.
        EXPECT_TRUE(Find("Canvas/LevelResultPanel/LevelCompletePanel/Star1")->ActiveSelf());
        EXPECT_FALSE(Find("Canvas/LevelResultPanel/LevelCompletePanel/Star2")->ActiveSelf());
    }
}

// Levels 2, 5 and 8 lead to popups 1, 2 and 3. The popup opens about a second later, so it is
// checked as hidden first and as shown after 1.1 seconds.
TEST_F(Scoring, WellDonePageLeadsToAPopupAfterFixedLevelsAndOtherwiseToTheCompletePanel) {
    struct Case {
        int level;
        int popup;  // -1: the level-complete panel at once
    };
    const Case cases[] = {{0, -1}, {2, 1}, {5, 2}, {8, 3}, {12, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        FreshApp();
        OpenInterface();
        // Removes what opening the interface logged, so the message found below comes from
        // Popupactive.
        logs.clear();
        UI_Handler::_instance->selectedLevel = c.level;
        Ui().Popupactive();
        if (c.popup < 0) {
            EXPECT_TRUE(Logged("LevelCompletePage"));
            EXPECT_TRUE(Shown("Canvas/LevelResultPanel/LevelCompletePanel"));
            EXPECT_TRUE(Get<Button>("Canvas/LevelResultPanel/LevelCompletePanel/Next")->interactable);
            continue;
        }
        EXPECT_TRUE(Logged("InvokePopup"));
        const std::string popup = "Canvas/Popups/Backdrop" + std::to_string(c.popup) + "/Popup";
        EXPECT_FALSE(Shown(popup));
        StepSeconds(1.1f);
        EXPECT_TRUE(Shown(popup));
        EXPECT_EQ(Ui().whichpopup, c.popup);
        EXPECT_EQ(UI_Handler::_instance->currentPanel.Get(), Find(popup));
    }
}

// The win's 2000 and the video's 1000 make 3000, both in the wallet and in the level's earnings.
// The video must be loaded before Watchvideo and shown before the reward arrives.
TEST_F(Scoring, RewardedVideoOnTheWellDonePagePaysAThousand) {
    StartLevel(0);
    Hit(30);
    StepSeconds(1.5f);
    ASSERT_EQ(Wallet(), 2000);
    ASSERT_NE(ADManager::_instance, nullptr);
    ADManager::_instance->HandleRewardedAdLoaded();
    Ui().Watchvideo();
    ADManager::_instance->HandleUserEarnedReward();
    EXPECT_EQ(Wallet(), 3000);
    EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), 3000);
    EXPECT_EQ(Ui().currentlevelcashearned, 3000);
    EXPECT_TRUE(Shown("Canvas/LevelResultPanel/LevelCompletePanel"));
    // Cleared once paid, so the flag does not carry over to a later reward.
    EXPECT_FALSE(Ui().iswatchedrewardvideo);
}

TEST_F(Scoring, ClosingAPopupWithoutTheAdvertServiceOnlyPlaysTheRibbon) {
    OpenInterface();
    UI_Handler::_instance->selectedLevel = 2;
    // Backdrop and popup are switched on by hand, with whichpopup and iswon set to match, to reach
    // the state of an open popup without playing a level.
    Find("Canvas/Popups/Backdrop1")->SetActive(true);
    Find("Canvas/Popups/Backdrop1/Popup")->SetActive(true);
    Ui().whichpopup = 1;
    Ui().iswon = true;
    Ui().OnClickPopupclose();
    EXPECT_TRUE(Shown("Canvas/Ribbon"));
    EXPECT_TRUE(Shown("Canvas/Popups/Backdrop1/Popup"));

    // The same close now goes all the way: with a PluginManager in the scene it hides the backdrop
    // and moves on to the complete panel.
    Find("Canvas")->AddComponent<PluginManager>();
    Ui().OnClickPopupclose();
    EXPECT_TRUE(Logged("Plugin ad not null"));
    EXPECT_FALSE(Shown("Canvas/Popups/Backdrop1"));
    EXPECT_TRUE(Shown("Canvas/LevelResultPanel/LevelCompletePanel"));
}

}  // namespace
