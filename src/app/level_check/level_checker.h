#pragma once
// Checks the levels of an assets folder the way the game plays them: reads the theme table
// from the interface scene, loads each theme scene it lists, and reports every level whose
// data, targets or reachable points would break play.

#include <optional>
#include <string>
#include <vector>

namespace app {

// The game's fixed level tables: level numbers 0 to levelCount - 1, and which are bonus
// levels. Tests use smaller tables to keep their scenes small.
struct LevelRules {
    int levelCount = 30;
    std::vector<int> bonusLevels{5, 11, 17, 23, 29};
    // Scenes the game's code loads by name besides the themes; each must be listed and load.
    std::vector<std::string> scenesLoadedByName = GameScenesLoadedByName();

    static std::vector<std::string> GameScenesLoadedByName();
};

// One theme as the interface scene lists it: its scene and the level numbers it should hold.
struct ThemeEntry {
    std::string scene;
    std::vector<int> levelNumbers;
};

// One problem found: the scene file it is in, the level it concerns (none for a problem of
// the whole scene) and why it breaks play.
struct LevelProblem {
    std::string file;
    std::optional<int> level;
    std::string reason;
    // "<file>: level <n>: <reason>", or "<file>: <reason>" without a level.
    std::string ToString() const;
};

// What was measured for one level of a theme scene.
struct LevelSummary {
    int level = 0;
    bool bonus = false;
    int bullets = 0;
    int targetScore = 0;
    int targets = 0;           // scoring targets under the level's object
    int reachableTargets = 0;  // of those, the ones a shot from the start pose can hit
    // The best score the bullets can make on reachable targets (all of them in a bonus level).
    int maxPoints = 0;
};

// What was measured for one theme scene.
struct ThemeSummary {
    std::string scene;
    std::string file;
    std::vector<LevelSummary> levels;
    // One line: levels, targets, and the best reachable points against each level's target.
    std::string ToString() const;
};

struct LevelCheckResult {
    std::vector<LevelProblem> problems;
    std::vector<ThemeSummary> themes;
    bool Ok() const { return problems.empty(); }
};

// The interface scene that holds the theme table (UI_Handler.themeNames and Themes).
inline constexpr const char* kInterfaceScene = "UIScene";

// Reads the theme table from the interface scene of assetsDir and checks every theme scene
// it lists, then every scene the game loads by name. Runs its own engine and a throwaway preference store; engine log lines are kept
// off standard error while it runs.
LevelCheckResult CheckLevels(const std::string& assetsDir, const LevelRules& rules = {});

// Checks the given theme scenes of assetsDir as if the interface scene listed them.
LevelCheckResult CheckThemes(const std::string& assetsDir, const std::vector<ThemeEntry>& themes,
                             const LevelRules& rules = {});

}  // namespace app
