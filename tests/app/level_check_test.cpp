// The level checker on small fixture scenes: a valid pair of themes, and one scene or theme
// table per fault, each reported with its file, its level and why.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/level_check/level_checker.h"

namespace {

const std::string kAssets = LEVEL_CHECK_ASSETS;

std::string File(const std::string& scene) { return kAssets + "/scenes/" + scene + ".json"; }

std::string Lines(const app::LevelCheckResult& result) {
    std::string out;
    for (const auto& p : result.problems) out += "\n  " + p.ToString();
    return out;
}

// The fixtures hold levels 0 to 2, with 1 the bonus level.
const app::LevelRules kFixtureRules{3, {1}};

TEST(LevelCheck, ValidThemesPassWithTheirReachablePoints) {
    app::LevelCheckResult result = app::CheckLevels(kAssets, kFixtureRules);
    ASSERT_TRUE(result.Ok()) << Lines(result);
    ASSERT_EQ(result.themes.size(), 2u);

    const app::ThemeSummary& meadow = result.themes[0];
    EXPECT_EQ(meadow.file, File("Meadow"));
    ASSERT_EQ(meadow.levels.size(), 2u);
    // Three reachable targets (10, 5, 5) and two bullets: the best two count.
    EXPECT_EQ(meadow.levels[0].targets, 3);
    EXPECT_EQ(meadow.levels[0].reachableTargets, 3);
    EXPECT_EQ(meadow.levels[0].maxPoints, 15);
    // A bonus level counts every target its spawner sends that is reachable somewhere on its
    // path, gStatus or not: the 20 starts past the right bound and comes into reach.
    EXPECT_TRUE(meadow.levels[1].bonus);
    EXPECT_EQ(meadow.levels[1].targets, 2);
    EXPECT_EQ(meadow.levels[1].reachableTargets, 2);
    EXPECT_EQ(meadow.levels[1].maxPoints, 25);

    const app::ThemeSummary& dunes = result.themes[1];
    ASSERT_EQ(dunes.levels.size(), 1u);
    EXPECT_EQ(dunes.levels[0].level, 2);
    EXPECT_EQ(dunes.levels[0].maxPoints, 20);
    EXPECT_EQ(
        dunes.ToString(),
        File("Dunes") + ": 1 levels, 1 targets; best reachable points/target score by level: 2: 20/20 (1/1 targets)");
}

struct BadCase {
    const char* name;
    std::vector<app::ThemeEntry> themes;
    app::LevelRules rules;
    std::string scene;         // the scene file the problem names
    std::optional<int> level;  // the level it names
    std::string reason;        // a part of the reason
};

// The case by its name, so test lists and failures name it instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

// Only level 0, a normal level.
const app::LevelRules kOneLevel{1, {}};
// Levels 0 and 1, with 1 the bonus level.
const app::LevelRules kTwoLevels{2, {1}};

std::vector<BadCase> BadCases() {
    // clang-format off
    return {
        {"StarsNotAscending", {{"StarsOutOfOrder", {0}}}, kOneLevel, "StarsOutOfOrder", 0,
         "scoreForStars [10, 10, 30] is not strictly ascending"},
        {"TargetAboveThirdStar", {{"TargetAboveStars", {0}}}, kOneLevel, "TargetAboveStars", 0,
         "levelTargetScore 40 is above the third star's 30"},
        {"LevelHeldTwice", {{"Duplicate", {0}}}, kOneLevel, "Duplicate", 0,
         "is held more than once: Duplicate 'Levels/Level0', Duplicate 'Levels/Level0b'"},
        {"LevelListedButNotHeld", {{"Meadow", {0, 1, 2}}}, kFixtureRules, "Meadow", 2,
         "the theme table (UI_Handler.Themes) lists it for this scene, but no Leveldata here has this number"},
        {"LevelHeldNowhere", {{"Meadow", {0, 1}}}, kFixtureRules, "UIScene", 2,
         "no theme scene holds this level"},
        {"LevelMissingFromThemeTable", {{"Meadow", {0}}}, kTwoLevels, "Meadow", 1,
         "is not listed for theme scene 'Meadow' in the theme table"},
        {"TargetWithoutHitZone", {{"NoHitZone", {0}}}, kOneLevel, "NoHitZone", 0,
         "target 'Levels/Level0/Bare/Face' has no hit zone"},
        {"BreakableWithoutBrokenLook", {{"NoBrokenLook", {0}}}, kOneLevel, "NoBrokenLook", 0,
         "target 'Levels/Level0/Bottle/Face' is of breakable kind 6 but its _breakedTarget is not set"},
        {"ScoreOffTheBadges", {{"OffBadge", {0}}}, kOneLevel, "OffBadge", 0,
         "target 'Levels/Level0/Odd/Face' scores 11; a score must be one of 5, 6, 7, 8, 9, 10, 12, 15, 20"},
        {"NormalTargetRootWithoutStatus", {{"NoStatus", {0}}}, kOneLevel, "NoStatus", 0,
         "its hit zone's root 'Levels/Level0/Loose' has no gStatus"},
        {"TargetBehindWall", {{"Walled", {0}}}, kOneLevel, "Walled", 0,
         "reachable targets give at most 10 points with 2 bullets; the level needs 20 (not reachable: "
         "'Levels/Level0/Hidden/Face' is blocked by 'Wall')"},
        {"TargetPastRightBound", {{"FarRight", {0}}}, kOneLevel, "FarRight", 0,
         "'Levels/Level0/Right/Face' is past the right bound of the aim (2.50 units right of its start"},
        {"SceneFailsToLoad", {{"Broken", {0}}}, kOneLevel, "Broken", std::nullopt,
         "does not load, so level 0 cannot be played: object 'LevelRuntime', LevelManager, field "
         "'thisThemeLevels': reference to 'Levels/Level9' does not resolve"},
    };
    // clang-format on
}

class LevelCheckFault : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelCheckFault, IsTheOnlyProblemReportedWithFileLevelAndReason) {
    const BadCase& c = GetParam();
    app::LevelCheckResult result = app::CheckThemes(kAssets, c.themes, c.rules);
    ASSERT_EQ(result.problems.size(), 1u) << Lines(result);
    const app::LevelProblem& p = result.problems.front();
    EXPECT_EQ(p.file, File(c.scene));
    EXPECT_EQ(p.level, c.level);
    EXPECT_NE(p.reason.find(c.reason), std::string::npos) << p.reason;
    std::string prefix = File(c.scene) + (c.level ? ": level " + std::to_string(*c.level) : "") + ": ";
    EXPECT_EQ(p.ToString().rfind(prefix, 0), 0u) << p.ToString();
}

// No name generator: CMake test discovery names a case by its printed value only when gtest numbers it.
INSTANTIATE_TEST_SUITE_P(Fixtures, LevelCheckFault, ::testing::ValuesIn(BadCases()));

TEST(LevelCheck, BonusFlagMustMatchTheGameTables) {
    // Meadow's level 1 is its bonus level; tables that make level 0 the bonus one flag both.
    app::LevelCheckResult result = app::CheckThemes(kAssets, {{"Meadow", {0, 1}}}, {2, {0}});
    ASSERT_EQ(result.problems.size(), 2u) << Lines(result);
    EXPECT_EQ(result.problems[0].ToString(),
              File("Meadow") + ": level 0: is a bonus level in the game's tables but isbonuslevel is false");
    EXPECT_EQ(result.problems[1].ToString(),
              File("Meadow") + ": level 1: isbonuslevel is true but the game's tables make it a normal level");
}

TEST(LevelCheck, SpawnersThatCannotSendTargetsAcrossAreReported) {
    app::LevelCheckResult result = app::CheckThemes(kAssets, {{"Spawners", {0, 1, 2}}}, {3, {0, 1, 2}});
    const std::string file = File("Spawners");
    std::vector<std::string> lines;
    for (const auto& p : result.problems) lines.push_back(p.ToString());
    const std::vector<std::string> expected = {
        file + ": level 0: BonusLevel on 'Levels/Level0/Spawner': template 'Circling' never completes its path with "
               "OnCompleteDestroy, so its copies pile up",
        file + ": level 0: BonusLevel on 'Levels/Level0/Spawner': maxdelaytime 0 is not positive, so a target is "
               "spawned every frame",
        file + ": level 1: BonusLevel on 'Levels/Level1/Spawner' has 1 target templates; it needs two",
        file + ": level 1: BonusLevel on 'Levels/Level1/Spawner' has no parent to place its copies under",
        file + ": level 1: no target of the bonus level is reachable",
        file + ": level 2: has no BonusLevel spawner, so no target ever travels",
        file + ": level 2: no target of the bonus level is reachable",
    };
    EXPECT_EQ(lines, expected) << Lines(result);
}

TEST(LevelCheck, LevelObjectsActiveInTheSceneAreReportedAndEachLevelStandsAlone) {
    // Levels 0 and 2 are active in the file and their targets stand in front of level 1's. Level 0
    // is also the level loading switches on, so only the file tells that it is active.
    app::LevelCheckResult result = app::CheckThemes(kAssets, {{"ActiveLevels", {0, 1, 2}}}, {3, {}});
    const std::string tail = "' is active in the scene, so its targets stand in other levels too";
    ASSERT_EQ(result.problems.size(), 2u) << Lines(result);
    EXPECT_EQ(result.problems[0].ToString(), File("ActiveLevels") + ": level 0: its object 'Levels/Level0" + tail);
    EXPECT_EQ(result.problems[1].ToString(), File("ActiveLevels") + ": level 2: its object 'Levels/Level2" + tail);
    // Each level is measured with only its own targets standing.
    ASSERT_EQ(result.themes.size(), 1u);
    ASSERT_EQ(result.themes[0].levels.size(), 3u);
    for (const app::LevelSummary& level : result.themes[0].levels) {
        EXPECT_EQ(level.reachableTargets, 1) << "level " << level.level;
        EXPECT_EQ(level.maxPoints, 10) << "level " << level.level;
    }
}

TEST(LevelCheck, MissingInterfaceSceneIsReported) {
    app::LevelCheckResult result = app::CheckLevels(kAssets + "/no_such_folder", kFixtureRules);
    ASSERT_EQ(result.problems.size(), 1u) << Lines(result);
    EXPECT_EQ(result.problems[0].file, kAssets + "/no_such_folder/scenes/UIScene.json");
    EXPECT_NE(result.problems[0].reason.find("does not load"), std::string::npos);
}

TEST(LevelCheck, SceneTheGameLoadsByNameMustBeListedAndLoad) {
    app::LevelRules rules = kFixtureRules;
    rules.scenesLoadedByName.push_back("Nowhere");
    rules.scenesLoadedByName.push_back("Broken");
    app::LevelCheckResult result = app::CheckLevels(kAssets, rules);
    ASSERT_EQ(result.problems.size(), 2u) << Lines(result);
    const std::string list = kAssets + "/scenes/scenes.json";
    EXPECT_EQ(result.problems[0].file, list);
    EXPECT_NE(result.problems[0].reason.find("the game loads scene 'Nowhere' by name, but it does not load: "),
              std::string::npos)
        << result.problems[0].reason;
    EXPECT_NE(result.problems[0].reason.find("not in the scene list"), std::string::npos) << result.problems[0].reason;
    EXPECT_NE(result.problems[1].reason.find("'Broken'"), std::string::npos) << result.problems[1].reason;
}

}  // namespace
