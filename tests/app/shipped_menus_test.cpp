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
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "services/plugin_manager.h"
#include "shipped_game.h"

namespace {

const std::string kPlay = "Canvas/MainMenu/Centre/PlayButton";
const std::string kChooseLevel = "Canvas/GunPage/Card/LevelsButton";
const std::string kCloseWheel = "Canvas/SpinPanel/Card/CloseButton";
const std::string kContinue = "Canvas/WellDonePage/Card/ContinueButton";
const std::string kComplete = "Canvas/LevelResultPanel/LevelCompletePanel";
const std::string kCompleteNext = kComplete + "/Card/Buttons/Next";
const std::string kCompleteHome = kComplete + "/Card/Buttons/Home";
const std::string kPause = "Canvas/GameHud/TopBar/PauseButton";
const std::string kPauseHome = "Canvas/PausePanel/Card/Home";

std::string LevelButton(int level) { return "Canvas/LevelPage/Strip/Slot" + std::to_string(level) + "/Level"; }

class ShippedMenus : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        ASSERT_TRUE(game.started);
        // A returning player: no first-time card over the levels.
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
    }
    void TearDown() override {
        std::string all;
        for (const std::string& e : errors) all += "\n  " + e;
        EXPECT_TRUE(errors.empty()) << "error lines:" << all;
        engine::Debug::SetSink(nullptr);
    }

    void StepSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / game.options.dt + 0.5f); ++i) game.Step();
    }
    std::string Current() const {
        UI_Handler* ui = UI_Handler::_instance;
        return ui && ui->currentPanel ? ui->currentPanel->Path() : std::string("none");
    }
    std::string Scene() { return game.session.Engine().ActiveScene().name; }
    bool Shown(const std::string& path) {
        engine::GameObject* go = game.session.Engine().FindByPath(path);
        return go && go->ActiveInHierarchy();
    }

    // Presses a button as a finger does and lets the frame after it run.
    void Press(const std::string& path) {
        engine::GameObject* go = game.session.Engine().FindByPath(path);
        ASSERT_NE(go, nullptr) << path;
        engine::UiClickResult r = engine::EventSystem::Click(*go);
        ASSERT_TRUE(r.Ok()) << path << ": " << r.Describe();
        game.Step();
    }

    // The launch: the loading screen, then the main menu.
    void Launch() {
        StepSeconds(10.5f);
        ASSERT_EQ(Current(), "Canvas/MainMenu");
    }

    // From the gun page through the level page into a level's first frames.
    void PickLevel(int level) {
        ASSERT_EQ(Current(), "Canvas/GunPage");
        Press(kChooseLevel);
        StepSeconds(0.6f);
        ASSERT_EQ(Current(), "Canvas/LevelPage");
        Press(LevelButton(level));
        StepSeconds(0.5f);
        ASSERT_EQ(Scene(), level <= 14 ? "Mode1" : "Mode2");
        ASSERT_EQ(Current(), "Canvas/GameHud");
        ASSERT_NE(LevelManager::levelManager, nullptr);
        ASSERT_EQ(LevelManager::levelManager->currentLevelData->levelNumber, level);
    }

    // A hit worth the third star: the level is won at once.
    void WinAtTheThirdStar() {
        UIManager* scoring = UIManager::instanceRef;
        ASSERT_NE(scoring, nullptr);
        ASSERT_EQ(scoring->StarScores().size(), 3u);
        mGameManager::localScore = scoring->StarScores()[2];
        AS_BulletHiter::OnShootEvent.Raise(true);
        StepSeconds(1.5f);
        ASSERT_EQ(Current(), "Canvas/WellDonePage");
        Press(kContinue);
        StepSeconds(1.2f);
        // Levels 2, 5, 8, ... have an after-level popup before their panel.
        for (int i = 1; i <= 3; ++i) {
            const std::string popup = "Canvas/Popups/Backdrop" + std::to_string(i) + "/Popup";
            if (Current() == popup) Press(popup + "/CloseButton");
        }
        ASSERT_EQ(Current(), kComplete);
    }

    shipped_test::ShippedGame game{"menus"};
    std::vector<std::string> errors;
};

TEST_F(ShippedMenus, ThreeRoundTripsThroughNextHomeAndPauseKeepEveryButtonAnswering) {
    Launch();
    Press(kPlay);
    ASSERT_EQ(Current(), "Canvas/GunPage");

    // Next after level 0 leads through the gun page and the wheel.
    PickLevel(0);
    WinAtTheThirdStar();
    Press(kCompleteNext);
    StepSeconds(0.6f);
    ASSERT_EQ(Current(), "Canvas/SpinPanel");
    Press(kCloseWheel);
    ASSERT_EQ(Current(), "Canvas/GunPage");

    // Home on the level-complete panel leads to the main menu.
    PickLevel(3);
    WinAtTheThirdStar();
    Press(kCompleteHome);
    ASSERT_EQ(Current(), "Canvas/MainMenu");
    Press(kPlay);
    ASSERT_EQ(Current(), "Canvas/GunPage");

    // Home from the pause panel reloads the menu scene behind the loading screen.
    PickLevel(7);
    Press(kPause);
    ASSERT_TRUE(Shown("Canvas/PausePanel"));
    Press(kPauseHome);
    StepSeconds(0.5f);
    ASSERT_EQ(Scene(), "UIScene");
    ASSERT_EQ(Current(), "Canvas/LoadingPanel");
    StepSeconds(10.5f);
    ASSERT_EQ(Current(), "Canvas/MainMenu");
    Press(kPlay);
    PickLevel(8);
    WinAtTheThirdStar();
}

TEST_F(ShippedMenus, BonusLevelUnlocksTheNextAtItsPanelAndCountsItsRewardOnce) {
    engine::PlayerPrefs::SetInt("Unlocked_LevelsF", 5);
    Launch();
    Press(kPlay);
    PickLevel(5);
    UIManager* scoring = UIManager::instanceRef;
    mGameManager::localScore = scoring->TargetScore();
    AS_BulletHiter::OnShootEvent.Raise(true);
    // The target reached ends the round three seconds later.
    StepSeconds(3.5f);
    ASSERT_EQ(Scene(), "UIScene");
    EXPECT_TRUE(Shown(kComplete));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Unlocked_LevelsF"), 6) << "while the level-complete panel shows";
    StepSeconds(2.0f);
    ASSERT_TRUE(Shown("Canvas/Popups/Backdrop2/Popup")) << "level 5 is followed by popup 2";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalScoreF"), 500);

    Press("Canvas/Popups/Backdrop2/Popup/CloseButton");
    StepSeconds(2.0f);
    EXPECT_EQ(Current(), kComplete);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalScoreF"), 500) << "one result, one count";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Unlocked_LevelsF"), 6);
}

TEST_F(ShippedMenus, BonusRoundWithoutAStarShowsItPaidNothing) {
    Launch();
    Press(kPlay);
    PickLevel(5);
    const int walletBefore = UI_Handler::_instance->TotalCash();
    StepSeconds(LevelManager::levelManager->currentLevelData->totaltime + 7.0f);
    ASSERT_EQ(Scene(), "UIScene");
    ASSERT_TRUE(Shown(kComplete));
    auto text = [this](const std::string& path) {
        engine::GameObject* go = game.session.Engine().FindByPath(path);
        engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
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
    UI_Handler::_instance->rateclosingFun();
    game.Step();
    EXPECT_EQ(Scene(), "Loading");
    EXPECT_EQ(Current(), "Canvas/LoadingPanel");
    StepSeconds(1.7f);
    EXPECT_EQ(Current(), "Canvas/LevelPage");
    Press(LevelButton(1));
    StepSeconds(0.5f);
    EXPECT_EQ(Scene(), "Mode1");
}

TEST_F(ShippedMenus, LevelFailSceneEndsTheLevelInTheFailPanel) {
    Launch();
    Press(kPlay);
    PickLevel(2);
    engine::SceneManager::LoadScene("LevelFail");
    StepSeconds(0.5f);
    EXPECT_EQ(Scene(), "UIScene");
    EXPECT_EQ(Current(), "Canvas/LevelResultPanel/LevelFailPanel");
    EXPECT_EQ(UI_Handler::_instance->TotalCash(), 200);
}

}  // namespace
