// Whole levels of the shipped game, headless through the runner with real touches: the scripts
// beside this file win level 0 and lose it by missing; the test reads the store and the panels.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/headless_runner.h"
#include "app/script.h"
#include "game/play/ui_handler.h"
#include "game/play/level_manager.h"
#include "game/play/ui_manager.h"
#include "game/progression/level_selection.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "platform/prefs/prefs.h"
#include "game/play/page_state.h"
#include "shipped_game.h"

namespace {

// A snapshot in plain strings and numbers and not in pointers, because the game is a local of Play
// and is gone when a test looks at the result. Where -1 is the default it means not read or not
// stored, which keeps it apart from a real zero such as the score after a retry.
struct Outcome {
    std::string runnerOutput;
    PageState page = PageState::LOADING;
    std::string spinPanel;
    int bullets = -1;
    int score = -1;
    int cash = -1;
    int stars = -1;
    std::string currentPanel;
    std::string completePanel;
    std::string failPanel;
    std::string activeScene;
    int level = -1;
    std::string gun;
    // The progress and gun keys, -1 when missing.
    std::map<std::string, int> keys;
};

// Two missing panels would both read "none" and compare equal, which is why tests that compare
// panels also check that the panel is not "none".
std::string PathOf(const engine::GameObject* go) { return go ? go->Path() : std::string("none"); }

// Plays the named script on a fresh install, then the extra lines, and reads what it left
// behind: from level 0 started as the level picker starts it, or without a level from the
// start a player sees.
Outcome Play(const std::string& scriptName, std::optional<int> level, const std::string& then = "") {
    Outcome o;
    std::ifstream in(std::string(PLAY_SCRIPTS) + "/" + scriptName);
    std::stringstream text;
    // The extra lines follow the file's text directly, so the script file has to end with a line
    // break.
    text << in.rdbuf() << then;
    std::string error;
    auto script = app::ParseScript(text.str(), scriptName, error);
    EXPECT_TRUE(script) << error;
    // A script that does not parse returns the defaults before a game is started.
    if (!script) return o;

    shipped_test::ShippedGame game(scriptName, level);
    EXPECT_TRUE(game.started);
    std::ostringstream out;
    app::HeadlessRunner(game.session, game.options, out).Run(&*script);
    // The runner's report is kept whole. Tests count its "aimed", "fired" and "clicked" marks to
    // prove that the scripted touches did land.
    o.runnerOutput = out.str();
    o.cash = engine::PlayerPrefs::GetInt("Cashadded", -1);
    if (UI_Handler* ui = UI_Handler::_instance) {
        o.currentPanel = PathOf(ui->currentPanel.Get());
        o.completePanel = ui->levelCompletePanel ? PathOf(&ui->levelCompletePanel->gameObject()) : "none";
        o.failPanel = ui->levelFailPanel ? PathOf(&ui->levelFailPanel->gameObject()) : "none";
        o.spinPanel = PathOf(ui->spinpanel.Get());
        o.page = ui->pageState;
    }
    // A static count, so it can be read without a scoring object; the score below needs one.
    o.bullets = UIManager::_bulletcount;
    if (UIManager* scoring = UIManager::instanceRef) o.score = scoring->tempscore;
    // The level's star key: its level button's object name followed by the index.
    if (UIManager* scoring = UIManager::instanceRef; scoring && scoring->levelSelection &&
                                                       !scoring->levelSelection->allLevels.empty()) {
        auto& button = scoring->levelSelection->allLevels[0];
        // The star key is the button's object name with "0" added, so a button named "Level" reads
        // "Level0".
        if (button) o.stars = engine::PlayerPrefs::GetInt(button->Name() + "0", -1);
    }
    o.activeScene = game.session.Engine().ActiveScene().name;
    // Read after the run, so the map shows what would be left for the next start.
    for (const char* key : {"NewUser", "Hunter", "Gunprefs", "WhichGunPrefs", "Level0", "Cashadded", "welcomeDone",
                            "TotalScoreF"})
        o.keys[key] = engine::PlayerPrefs::GetInt(key, -1);
    if (LevelManager* levels = LevelManager::levelManager; levels && levels->currentLevelData)
        o.level = levels->currentLevelData->levelNumber;
    if (auto* rig = game.session.Engine().FindObjectOfType<GunHanddle>(); rig && rig->CurrentGun)
        o.gun = rig->CurrentGun->gameObject().Name();
    return o;
}

Outcome PlayLevel0(const std::string& scriptName, const std::string& then = "") { return Play(scriptName, 0, then); }

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character past each match, so overlapping matches would count too;
    // the quoted marks searched for here cannot overlap.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ShippedPlay, ThreeBottlesWinLevelZeroPayRecordThreeStarsAndShowTheCompletePanel) {
    Outcome o = PlayLevel0("win_level0.script");
    // One aimed shot for each bottle. The report is printed on failure to show which shot went
    // astray.
    EXPECT_EQ(CountOf(o.runnerOutput, "\"aimed\":true"), 3) << o.runnerOutput;
    EXPECT_EQ(o.cash, 2000) << "the win payment on a fresh wallet";
    EXPECT_EQ(o.stars, 3);
    EXPECT_EQ(o.currentPanel, o.completePanel);
    EXPECT_NE(o.completePanel, "none");
}

TEST(ShippedPlay, SpendingEveryBulletOnTheTableLosesLevelZeroPaysTwoHundredAndShowsTheFailPanel) {
    Outcome o = PlayLevel0("lose_level0.script");
    // The magazine holds six bullets and each must be fired, or the level would not end by running
    // out.
    EXPECT_EQ(CountOf(o.runnerOutput, "\"fired\":true"), 6) << o.runnerOutput;
    EXPECT_EQ(o.cash, 200);
    EXPECT_EQ(o.stars, -1) << "a failed level records no stars";
    EXPECT_EQ(o.activeScene, "UIScene");
    EXPECT_EQ(o.currentPanel, o.failPanel);
    EXPECT_NE(o.failPanel, "none");
}

TEST(ShippedPlay, NextAfterLevelZeroOpensTheGunPageAndTheSpinWheelOverIt) {
    // The added lines press Next on the panel the winning script ends on; the one-second wait
    // covers the half second before the wheel opens.
    Outcome o = PlayLevel0("win_level0.script",
                           "click Canvas/LevelResultPanel/LevelCompletePanel/Card/Buttons/Next\nwait 1\n");
    EXPECT_EQ(o.currentPanel, o.spinPanel) << "the spin wheel half a second after the gun page";
    EXPECT_EQ(o.page, PageState::SPIN);
}

TEST(ShippedPlay, RetryAfterALossPlaysLevelZeroAgainFromTheStart) {
    Outcome o = PlayLevel0("lose_level0.script",
                           "click Canvas/LevelResultPanel/LevelFailPanel/Card/Buttons/Retry\nwait 1\n");
    EXPECT_EQ(o.activeScene, "Mode1");
    EXPECT_EQ(o.currentPanel, "Canvas/GameHud");
    EXPECT_EQ(o.bullets, 6) << "a full magazine again";
    // The magazine, the score and the scene start over, while the wallet below is kept from the
    // lost try.
    EXPECT_EQ(o.score, 0);
    EXPECT_EQ(o.cash, 200) << "the wallet keeps the failure payment";
}

TEST(ShippedPlay, ANewPlayerGoesFromPlayThroughLevelZeroAndTheGunPageIntoLevelOneWithTheRifleTheyBought) {
    // No level is passed, so the game starts as a player sees it and the script must press its own
    // way in.
    Outcome o = Play("journey.script", std::nullopt);
    EXPECT_EQ(CountOf(o.runnerOutput, "\"aimed\":true"), 3) << o.runnerOutput;
    EXPECT_EQ(CountOf(o.runnerOutput, "\"clicked\":true"), 11) << o.runnerOutput;
    EXPECT_EQ(o.activeScene, "Mode1");
    EXPECT_EQ(o.level, 1);
    EXPECT_EQ(o.page, PageState::GAMEPLAY);
    EXPECT_EQ(o.gun, "Hunter") << "the rifle chosen on the gun page";
    // The whole map is compared, so a key that was never written reads -1 and fails as well. The
    // wallet ends at 0 because the 2000 won was spent on the rifle, and the total of 1500 is 1000
    // from the welcome plus 500 from level 0.
    const std::map<std::string, int> expected = {{"NewUser", 1}, {"Hunter", 1}, {"Gunprefs", 0}, {"WhichGunPrefs", 0},
                                                 {"Level0", 3}, {"Cashadded", 0}, {"welcomeDone", 1},
                                                 {"TotalScoreF", 1500}};
    EXPECT_EQ(o.keys, expected) << "the win's 2000 bought the rifle; the welcome's 1000 and level 0's 500 in the total";
}

}  // namespace
