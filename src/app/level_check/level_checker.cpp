/*
 * Checks that the game's levels can be loaded, are set up consistently and can be won from the
 * start pose. The theme table yields scenes with level numbers; each scene is loaded once, its
 * level data and targets are checked, and then its levels are switched on one at a time to cast
 * rays at their targets. Findings gather in a Checker, which compares the table with the levels
 * found only after all scenes are done. Result then sorts the problems and hands them over.
 */
#include "app/level_check/level_checker.h"

#include "app/level_check/check_engine.h"
#include "app/level_check/spawner_check.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "game/play/level_manager.h"
#include "game/play/my_game_prefs.h"
#include "game/play/scene_names.h"
#include "game/play/ui_handler.h"
#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/bullet_controller.h"
#include "game/shooting/hit_zones.h"
#include "game/shooting/touch_controller.h"
#include "game/targets/enemy.h"
#include "game/targets/bonus_level.h"
#include "game/targets/g_status.h"
#include "game/targets/giant_controller.h"
#include "game/targets/targets_behaviour.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector3;

// How far a drag moves the aim point from its start, in units in the plane of the aim point
// across the view: the touch aim's bounds (there is none to the left).
constexpr float kAimRight = 1.8f;
constexpr float kAimUp = 5.0f;
constexpr float kAimDown = 3.0f;
// The touch controller keeps its right and low bounds as negative numbers, hence the signs.
// Changing a bound there without changing it here stops the build.
static_assert(kAimRight == -TouchController::kRightBound && kAimUp == TouchController::kHighBound &&
                  kAimDown == -TouchController::kLowBound,
              "the aim reach follows the touch aim's bounds");
// Slack for points that sit exactly on a bound.
constexpr float kBoundSlack = 1e-3f;
// The bullet decides its hit with one ray of this length.
constexpr float kRayLength = 2000.0f;
// The points badge that pops up after a hit exists for these scores only.
constexpr int kBadgeScores[] = {5, 6, 7, 8, 9, 10, 12, 15, 20};
// Target kinds whose hit shows the broken look _breakedTarget names.
constexpr TargetsBehaviour::TargetType kBreakableKinds[] = {
    TargetsBehaviour::TargetType::BreakableWoodtarget, TargetsBehaviour::TargetType::BreakableBottle,
    TargetsBehaviour::TargetType::Bottle, TargetsBehaviour::TargetType::FLOWERPOTS};
// An animated bottle breaks by hiding its first child and showing its second instead.
constexpr int kAnimatedBottleLooks = 2;
// What the hit zones deal: a head shot 10, a body shot the damage key, at most 1.
constexpr int kHeadShotDamage = 10;
constexpr int kBodyShotDamage = 1;
// The rig's view camera (where shots start) and its aim point, as every theme scene names them.
constexpr const char* kViewCamera = "KitControlls/Player/ViewCamera";
constexpr const char* kAimPoint = "KitControlls/mainAim";


std::string JoinInts(const std::vector<int32_t>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}

std::string Fixed(float v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << v;
    return out.str();
}

bool IsBadgeScore(int score) {
    return std::find(std::begin(kBadgeScores), std::end(kBadgeScores), score) != std::end(kBadgeScores);
}

bool IsBreakable(TargetsBehaviour::TargetType kind) {
    return std::find(std::begin(kBreakableKinds), std::end(kBreakableKinds), kind) != std::end(kBreakableKinds);
}

// A collider on the object itself that rays can hit (triggers are skipped by the bullet's ray).
engine::Collider* RayCollider(const GameObject& go, bool enabledOnly) {
    // Returns the first match. With enabledOnly false a disabled collider is good enough, which
    // suits the check of the scene's data; the reach check passes true, since its ray has to meet
    // the collider.
    for (engine::Collider* c : go.GetComponents<engine::Collider>())
        if (!c->isTrigger && (!enabledOnly || c->Enabled())) return c;
    return nullptr;
}

// Where one level lives: its scene and the path of its object.
struct Holder {
    std::string scene;
    std::string file;
    std::string path;
};

// Collects problems and summaries over one run. ReadThemeTable and CheckTheme also fill the
// records that CheckCoverage reads, so coverage has to come after every theme. It keeps strings
// and numbers only, no pointers into the engine, which lets it outlive the engine it checked.
class Checker {
public:
    Checker(std::string assetsDir, const LevelRules& rules) : assetsDir_(std::move(assetsDir)), rules_(rules) {
        tableFile_ = SceneFile(assetsDir_, kInterfaceScene);
    }

    // Reads the theme table from the interface scene; false (with a problem) when there is none.
    bool ReadThemeTable(CheckEngine& run, std::vector<ThemeEntry>& themes) {
        std::string why;
        if (!run.Load(kInterfaceScene, tableFile_, why)) {
            Add(tableFile_, std::nullopt, "does not load: " + why);
            return false;
        }
        run.Step();
        const UI_Handler* panels = run.Get().FindObjectOfType<UI_Handler>(true);
        if (!panels) {
            Add(tableFile_, std::nullopt, "has no UI_Handler, so there is no theme table");
            return false;
        }
        // A mismatch is reported but does not stop the check. Names and lists are paired by index:
        // with three names and two lists, the third scene gets no levels.
        if (panels->themeNames.size() != panels->Themes.size())
            Add(tableFile_, std::nullopt,
                "UI_Handler has " + std::to_string(panels->themeNames.size()) + " themeNames but " +
                    std::to_string(panels->Themes.size()) + " Themes; each theme scene needs its level list");
        for (size_t i = 0; i < panels->themeNames.size(); ++i) {
            ThemeEntry entry{panels->themeNames[i], {}};
            if (i < panels->Themes.size())
                entry.levelNumbers.assign(panels->Themes[i].levelNumbers.begin(), panels->Themes[i].levelNumbers.end());
            themes.push_back(std::move(entry));
        }
        // Lists beyond the last name belong to no scene. Their numbers are set aside so that
        // CheckCoverage can tell such a level from one listed nowhere.
        for (size_t i = panels->themeNames.size(); i < panels->Themes.size(); ++i)
            for (int32_t n : panels->Themes[i].levelNumbers) listedWithoutScene_.insert(n);
        return true;
    }

    // A scene the code loads by name and the list lacks fails only when a player gets there.
    void CheckScenesLoadedByName(CheckEngine& run) {
        const std::string list = SceneFile(assetsDir_, "scenes");
        for (const std::string& scene : rules_.scenesLoadedByName) {
            std::string why;
            // Filed under the scene list rather than the scene's own file, because the list is
            // where a missing scene has to be added.
            if (!run.Load(scene, SceneFile(assetsDir_, scene), why))
                Add(list, std::nullopt, "the game loads scene '" + scene + "' by name, but it does not load: " + why);
        }
    }

    void CheckAllThemes(CheckEngine& run, const std::vector<ThemeEntry>& themes) {
        // A scene named twice is one scene: check it once, against every level listed for it.
        std::vector<ThemeEntry> merged;
        // Two entries for one scene with levels 1, 2 and 3 become one entry with 1, 2, 3. Checked
        // twice, the scene would enter its levels in holders_ twice and each would be reported as
        // held more than once.
        for (const ThemeEntry& t : themes) {
            auto same =
                std::find_if(merged.begin(), merged.end(), [&](const ThemeEntry& m) { return m.scene == t.scene; });
            if (same == merged.end())
                merged.push_back(t);
            else
                same->levelNumbers.insert(same->levelNumbers.end(), t.levelNumbers.begin(), t.levelNumbers.end());
        }
        // CheckCoverage relies on the holders and failed scenes that these calls record, so it
        // runs after the last of them.
        for (const ThemeEntry& t : merged) CheckTheme(run, t);
        CheckCoverage(merged);
    }

    // The problems by file (in the order the files were first named), then by level.
    LevelCheckResult Result() {
        // The file order is taken before sorting, because the sort moves the very problems it is
        // read from.
        std::vector<std::string> files;
        for (const LevelProblem& p : result_.problems)
            if (std::find(files.begin(), files.end(), p.file) == files.end()) files.push_back(p.file);
        auto rank = [&](const LevelProblem& p) {
            // A problem without a level ranks as -1, ahead of level 0 of the same file. The stable
            // sort leaves problems of equal rank in the order they were found.
            return std::make_pair(std::find(files.begin(), files.end(), p.file) - files.begin(), p.level.value_or(-1));
        };
        std::stable_sort(result_.problems.begin(), result_.problems.end(),
                         [&](const LevelProblem& a, const LevelProblem& b) { return rank(a) < rank(b); });
        // Moves the result out, so this is to be called once, at the end.
        return std::move(result_);
    }

private:
    // What CheckReach needs of a level, copied out of its Leveldata. The object is looked up again
    // by its path.
    struct Level {
        int number = 0;
        std::string path;
        bool bonus = false;
        int bullets = 0;
        int targetScore = 0;
    };

    // A problem without a level concerns the whole file.
    void Add(const std::string& file, std::optional<int> level, std::string reason) {
        result_.problems.push_back({file, level, std::move(reason)});
    }

    void CheckTheme(CheckEngine& run, const ThemeEntry& theme) {
        const std::string file = SceneFile(assetsDir_, theme.scene);
        // The choice must be stored before the load, because loading switches the selected level
        // on. A theme without levels falls back to 0.
        run.Select(theme.levelNumbers.empty() ? 0 : theme.levelNumbers.front());
        std::string why;
        if (!run.Load(theme.scene, file, why)) {
            // The set sorts the numbers and drops repeats: 4, 2, 4 reads "so levels 2, 4 cannot be
            // played".
            std::set<int> lost(theme.levelNumbers.begin(), theme.levelNumbers.end());
            std::string levels;
            for (int n : lost) levels += (levels.empty() ? "" : ", ") + std::to_string(n);
            std::string what =
                lost.empty() ? "" : (lost.size() == 1 ? ", so level " : ", so levels ") + levels + " cannot be played";
            Add(file, std::nullopt, "does not load" + what + ": " + why);
            // Keeps CheckCoverage from reporting each level of this scene again as missing from
            // it.
            failedScenes_.insert(theme.scene);
            return;
        }
        engine::Engine& e = run.Get();
        std::vector<LevelManager*> managers = e.FindObjectsOfType<LevelManager>(true);
        if (managers.empty()) {
            Add(file, std::nullopt, "has no LevelManager, so none of its levels can be played");
            failedScenes_.insert(theme.scene);
            return;
        }
        if (managers.size() > 1)
            Add(file, std::nullopt, "has " + std::to_string(managers.size()) + " LevelManagers; one runs the levels");

        std::vector<Leveldata*> listed;
        // With several managers only the first one's list is used.
        const auto& entries = managers.front()->thisThemeLevels;
        for (size_t i = 0; i < entries.size(); ++i) {
            Leveldata* data = entries[i].Get();
            if (!data)
                Add(file, std::nullopt, "LevelManager.thisThemeLevels entry " + std::to_string(i) + " is empty");
            else if (std::find(listed.begin(), listed.end(), data) == listed.end())
                listed.push_back(data);
        }
        // Such a level is only reported here. It gets no further checks and no entry in holders_,
        // so CheckCoverage treats it as not held by this scene.
        for (Leveldata* data : e.FindObjectsOfType<Leveldata>(true))
            if (std::find(listed.begin(), listed.end(), data) == listed.end())
                Add(file, data->levelNumber,
                    "Leveldata on '" + data->gameObject().Path() +
                        "' is not in LevelManager.thisThemeLevels, so it is never played");

        ThemeSummary summary{theme.scene, file, {}};
        std::vector<Level> levels;
        for (Leveldata* data : listed) {
            Level level{data->levelNumber, data->gameObject().Path(), data->isbonuslevel, data->levelBullets,
                        data->levelTargetScore};
            CheckData(file, *data, theme);
            CheckTargets(file, *data);
            // Recorded even if the data or targets have problems: coverage asks only whether the
            // level exists, and where.
            holders_[level.number].push_back({theme.scene, file, level.path});
            levels.push_back(level);
        }

        // The scene stays loaded for all its levels, each switched in as the only one. Loading
        // switched the selected level on, so which level objects the scene holds active is read
        // from the file.
        const std::map<std::string, bool> authoredActive = ActiveFlagsInFile(file);
        run.Step();
        // Shared by all levels of the scene, so an object left active is reported once and not
        // again for each other level.
        std::set<std::string> reportedActive;
        for (const Level& level : levels) {
            LevelSummary measured;
            // False means the scene has no usable camera or aim point. The other levels would fail
            // in the same way, so the loop ends after one report.
            if (!CheckReach(run, file, level, levels, authoredActive, reportedActive, measured)) break;
            summary.levels.push_back(measured);
        }
        // A summary is kept only if every listed level was measured. Levels with problems still
        // count as measured.
        if (summary.levels.size() == levels.size()) result_.themes.push_back(std::move(summary));
    }

    void CheckData(const std::string& file, const Leveldata& data, const ThemeEntry& theme) {
        const int n = data.levelNumber;
        const auto& stars = data.scoreForStars;
        if (n < 0 || n >= rules_.levelCount)
            Add(file, n, "is outside the game's levels 0-" + std::to_string(rules_.levelCount - 1));
        // The count is checked first because the comparisons below read entries 0 to 2.
        if (stars.size() != 3) {
            Add(file, n,
                "scoreForStars " + JoinInts(stars) + " has " + std::to_string(stars.size()) + " entries; it needs 3");
        } else {
            if (!(stars[0] < stars[1] && stars[1] < stars[2]))
                Add(file, n, "scoreForStars " + JoinInts(stars) + " is not strictly ascending");
            // Testing the first threshold is enough: if the three ascend, the others are larger,
            // and if they do not, that has just been reported.
            if (stars[0] <= 0)
                Add(file, n, "scoreForStars " + JoinInts(stars) + " has a threshold that is not positive");
        }
        if (data.levelTargetScore <= 0)
            Add(file, n, "levelTargetScore " + std::to_string(data.levelTargetScore) + " is not positive");
        else if (stars.size() == 3 && data.levelTargetScore > stars[2])
            Add(file, n,
                "levelTargetScore " + std::to_string(data.levelTargetScore) + " is above the third star's " +
                    std::to_string(stars[2]) + ", so the level ends before it is passed");
        if (!data.isbonuslevel && data.levelBullets <= 0)
            Add(file, n, "levelBullets " + std::to_string(data.levelBullets) + " is not positive");
        // Written as a negated comparison so that a NaN time is reported too.
        if (data.isbonuslevel && !(data.totaltime > 0.0f))
            Add(file, n, "totaltime " + Fixed(data.totaltime) + " of a bonus level is not positive");

        // The rules' table and the level's own flag must agree, so a mismatch is reported in
        // either direction.
        bool bonusByTable =
            std::find(rules_.bonusLevels.begin(), rules_.bonusLevels.end(), n) != rules_.bonusLevels.end();
        if (bonusByTable && !data.isbonuslevel)
            Add(file, n, "is a bonus level in the game's tables but isbonuslevel is false");
        else if (!bonusByTable && data.isbonuslevel)
            Add(file, n, "isbonuslevel is true but the game's tables make it a normal level");

        // The opposite case, a number listed for the scene but not held by it, is left to
        // CheckCoverage.
        if (std::find(theme.levelNumbers.begin(), theme.levelNumbers.end(), n) == theme.levelNumbers.end())
            Add(file, n,
                "is not listed for theme scene '" + theme.scene +
                    "' in the theme table (UI_Handler.Themes), so the level picker never loads it here");

        for (size_t i = 0; i < data.giantpos.size(); ++i)
            if (!data.giantpos[i]) Add(file, n, "giantpos entry " + std::to_string(i) + " is not set");
    }

    // A head shot deals 10 and must down an animal; a body shot deals at most 1 and must not.
    void CheckAnimalHealth(const std::string& file, int n, const std::string& name, const AS_BulletHiter& zone) {
        const GameObject* root = ZoneRoot(zone);
        const gStatus* status = root ? root->GetComponent<gStatus>() : nullptr;
        // Only a zone tagged Head whose root has both a gStatus and an Enemy is judged. Other
        // zones return here, so an animal's body zone does not repeat what its head zone reports.
        if (!status || !root->GetComponent<Enemy>() || !zone.gameObject().CompareTag("Head")) return;
        // Health has to be above 1 and at most 10: 10 passes, 11 survives a head shot, and 1 is
        // lost to a single body shot.
        if (status->hp > kHeadShotDamage)
            Add(file, n,
                name + ": its animal's health " + std::to_string(status->hp) + " is above the " +
                    std::to_string(kHeadShotDamage) + " a head shot deals, so a head shot does not bring it down");
        if (status->hp <= kBodyShotDamage)
            Add(file, n,
                name + ": its animal's health " + std::to_string(status->hp) +
                    " falls to a single body shot; a body shot should need more");
    }

    // The targets standing in the level and, on a bonus level, those its spawners copy.
    static std::vector<TargetsBehaviour*> TargetsOf(const Leveldata& data) {
        std::vector<TargetsBehaviour*> out = data.gameObject().GetComponentsInChildren<TargetsBehaviour>(true);
        // Templates are not necessarily children of the level, so the targets they carry are
        // gathered separately. On a level without spawners this is meant to add nothing.
        for (const GameObject* holder : SpawnerTemplates(data.gameObject())) {
            std::vector<TargetsBehaviour*> carried = holder->GetComponentsInChildren<TargetsBehaviour>(true);
            out.insert(out.end(), carried.begin(), carried.end());
        }
        return out;
    }

    void CheckTargets(const std::string& file, const Leveldata& data) {
        const int n = data.levelNumber;
        // Spawner problems are asked for on bonus levels only.
        if (data.isbonuslevel)
            for (std::string& problem : SpawnerProblems(data.gameObject())) Add(file, n, std::move(problem));
        for (const TargetsBehaviour* target : TargetsOf(data)) {
            const GameObject& go = target->gameObject();
            const std::string name = "target '" + go.Path() + "'";
            // Zone and collider must sit on the target's own object. WhyUnreachable likewise
            // accepts a ray only if it meets that very object, not a child or parent.
            const AS_BulletHiter* zone = go.GetComponent<AS_BulletHiter>();
            if (!zone)
                Add(file, n, name + " has no hit zone (AS_BulletHiter, Hit_Body, Hit_Head or Hit_Lungs) on its object");
            if (!RayCollider(go, false)) Add(file, n, name + " has no collider a ray can hit on its object");
            if (!IsBadgeScore(target->scoreOnThisObject)) {
                std::string values;
                for (int s : kBadgeScores) values += (values.empty() ? "" : ", ") + std::to_string(s);
                Add(file, n,
                    name + " scores " + std::to_string(target->scoreOnThisObject) + "; a score must be one of " +
                        values);
            }
            // Outside bonus levels a hit scores through the gStatus on the zone's root.
            // CheckStandingReach silently skips targets that lack it, so this is where they are
            // reported.
            if (zone && !data.isbonuslevel) {
                const GameObject* root = ZoneRoot(*zone);
                if (!root)
                    Add(file, n,
                        name + ": its hit zone has no root object, so a hit scores nothing outside a bonus level");
                else if (!root->GetComponent<gStatus>())
                    Add(file, n,
                        name + ": its hit zone's root '" + root->Path() +
                            "' has no gStatus, so a hit scores nothing outside a bonus level");
            }
            if (zone) CheckAnimalHealth(file, n, name, *zone);
            if (IsBreakable(target->targetType) && !target->_breakedTarget)
                Add(file, n,
                    name + " is of breakable kind " + std::to_string(static_cast<int>(target->targetType)) +
                        " but its _breakedTarget is not set");
            // This kind breaks by swapping children instead of using _breakedTarget, so it is
            // checked by its child count.
            if (target->targetType == TargetsBehaviour::TargetType::breakableAnimatedBottle &&
                go.transform.ChildCount() < kAnimatedBottleLooks)
                Add(file, n,
                    name + " is an animated bottle (kind 5) but lacks its two looks: child 0 intact, child 1 opened");
        }
    }

    // Switches the loaded theme scene to the level as the game starts it and measures the points
    // a shot from the start pose can reach. False when the scene gives no view to measure from.
    bool CheckReach(CheckEngine& run, const std::string& file, const Level& level, const std::vector<Level>& levels,
                    const std::map<std::string, bool>& authoredActive, std::set<std::string>& reportedActive,
                    LevelSummary& out) {
        const int n = level.number;
        // The last three counters start at zero and are filled in by the reach check below.
        out = {n, level.bonus, level.bullets, level.targetScore, 0, 0, 0};
        engine::Engine& e = run.Get();

        GameObject* self = e.FindByPath(level.path);
        for (const Level& other : levels) {
            GameObject* go = e.FindByPath(other.path);
            // Two levels may share a path and thus find the same object. Skipping it keeps the
            // played level from being switched off.
            if (!go || go == self) continue;
            auto authored = authoredActive.find(other.path);
            // The insert comes last so that a path is marked only when it is really reported. The
            // flag comes from the file, since by now the load and earlier passes of this loop have
            // changed the live objects.
            if (other.number != n && authored != authoredActive.end() && authored->second &&
                reportedActive.insert(other.path).second)
                Add(file, other.number,
                    "its object '" + other.path + "' is active in the scene, so its targets stand in other levels too");
            go->SetActive(false);
        }
        // Switched on after the other listed levels are off, so that the frame below runs with
        // this one alone.
        if (self) self->SetActive(true);
        // Hooks that start with the level read the played level from the preference and the panels.
        run.Select(n);
        // One frame lets the level's objects start and physics take them in.
        run.Step();
        // The giant walks in and out at random: it is no fixed obstacle.
        for (GiantController* giant : e.FindObjectsOfType<GiantController>(true)) giant->gameObject().SetActive(false);

        const GameObject* eye = e.FindByPath(kViewCamera);
        const GameObject* aim = e.FindByPath(kAimPoint);
        // Without both points no level of the scene can be measured, so false ends the checks for
        // the whole scene.
        if (!eye || !aim) {
            Add(file, std::nullopt,
                std::string("has no ") +
                    (!eye ? "view camera '" + std::string(kViewCamera) : "aim point '" + std::string(kAimPoint)) +
                    "', so no shot can be measured");
            return false;
        }
        Vector3 from = eye->transform.Position();
        Vector3 aimStart = aim->transform.Position();
        // The view direction is the vector between these two points, and one of almost no length
        // cannot be normalised.
        if ((aimStart - from).Magnitude() < 1e-3f) {
            Add(file, std::nullopt,
                "the aim point '" + std::string(kAimPoint) + "' sits on the view camera, so it gives no view");
            return false;
        }
        if (!self || !self->ActiveInHierarchy()) {
            Add(file, n, "its object '" + level.path + "' is not active when the level is played");
            // True, because only this level is affected and the next can still be measured. Its
            // summary keeps zero targets and points.
            return true;
        }

        std::vector<int> reachable;
        std::vector<std::string> unreachable;
        if (level.bonus)
            CheckTravellingReach(*self, from, aimStart, out, reachable, unreachable);
        else
            CheckStandingReach(*self, from, aimStart, out, reachable, unreachable);
        out.reachableTargets = static_cast<int>(reachable.size());
        // The best total comes from spending bullets on the highest scores first, one per target:
        // scores 5, 20 and 10 with two bullets give 30.
        std::sort(reachable.begin(), reachable.end(), std::greater<>());
        // A bonus level has no bullet limit here, so every reachable target counts. The max turns
        // a negative bullet count into 0 before the cast, which would otherwise make it a huge
        // number.
        size_t shots = level.bonus ? reachable.size()
                                   : std::min(reachable.size(), static_cast<size_t>(std::max(0, level.bullets)));
        for (size_t i = 0; i < shots; ++i) out.maxPoints += reachable[i];

        std::string detail;
        for (const std::string& u : unreachable) detail += (detail.empty() ? " (not reachable: " : "; ") + u;
        if (!detail.empty()) detail += ")";
        // A bonus level passes with a single reachable target. A normal level must be able to
        // reach its target score, and the message lists what blocks each target left out.
        if (level.bonus && reachable.empty())
            Add(file, n, "no target of the bonus level is reachable" + detail);
        else if (!level.bonus && out.maxPoints < level.targetScore)
            Add(file, n,
                "reachable targets give at most " + std::to_string(out.maxPoints) + " points with " +
                    std::to_string(level.bullets) + " bullets; the level needs " + std::to_string(level.targetScore) +
                    detail);
        return true;
    }

    // The level's targets that score (their zone's root has a gStatus), each reachable or not.
    static void CheckStandingReach(const GameObject& level, Vector3 from, Vector3 aimStart, LevelSummary& out,
                                   std::vector<int>& reachable, std::vector<std::string>& unreachable) {
        for (const TargetsBehaviour* target : level.GetComponentsInChildren<TargetsBehaviour>(true)) {
            const GameObject& go = target->gameObject();
            const AS_BulletHiter* zone = go.GetComponent<AS_BulletHiter>();
            const GameObject* root = zone ? ZoneRoot(*zone) : nullptr;
            // A target that cannot score is left out of the count as well as the points.
            if (!root || !root->GetComponent<gStatus>()) continue;
            ++out.targets;
            std::string whyNot = WhyUnreachable(go, from, aimStart);
            if (whyNot.empty())
                reachable.push_back(target->scoreOnThisObject);
            else
                unreachable.push_back("'" + go.Path() + "' " + whyNot);
        }
    }

    // A travelling target counts as reachable when a shot from the start pose can hit it
    // somewhere along its path: each template is copied under its spawner's parent as the
    // spawner does, and moved along the path.
    static void CheckTravellingReach(const GameObject& level, Vector3 from, Vector3 aimStart, LevelSummary& out,
                                     std::vector<int>& reachable, std::vector<std::string>& unreachable) {
        // A higher number finds narrower gaps between obstacles at the price of more rays.
        constexpr int kSamplesPerLeg = 9;
        for (const BonusLevel* spawner : level.GetComponentsInChildren<BonusLevel>(true)) {
            if (!spawner->parent) continue;
            for (const auto& entry : spawner->targets) {
                if (!entry) continue;
                // A copy is moved along the path, so the template itself stays where it is.
                // Placing it under the spawner's parent gives it the surroundings it has in play.
                GameObject* copy = GameObject::Instantiate(*entry, &spawner->parent->transform);
                if (!copy) continue;
                for (const TargetsBehaviour* target : copy->GetComponentsInChildren<TargetsBehaviour>(true)) {
                    ++out.targets;
                    // This text stands only if the path yields no sample at all.
                    std::string whyNot = "has no path";
                    // One copy can carry several targets, and each gets its own pass from the
                    // first sample on. One clear sample is enough; if none is clear, the reason
                    // kept is that of the last sample.
                    for (Vector3 at : PathSamples(*copy, kSamplesPerLeg)) {
                        copy->transform.SetPosition(at);
                        whyNot = WhyUnreachable(target->gameObject(), from, aimStart);
                        if (whyNot.empty()) break;
                    }
                    if (whyNot.empty())
                        reachable.push_back(target->scoreOnThisObject);
                    else
                        unreachable.push_back("'" + entry->Name() + "' along its path " + whyNot);
                }
                // Switched off before it is destroyed, so that it is out of play for the next
                // template whenever the destruction takes effect.
                copy->SetActive(false);
                engine::Component::Destroy(copy);
            }
        }
    }

    // Why a shot from the start pose cannot hit the target's own collider; empty when it can.
    static std::string WhyUnreachable(const GameObject& target, Vector3 from, Vector3 aimStart) {
        // The tests go from cheap to costly, and each may rely on those before it. The first one
        // that fails gives the reason.
        if (!target.ActiveInHierarchy()) return "is not active";
        const engine::Collider* collider = RayCollider(target, true);
        if (!collider) return "has no enabled collider";
        // Only the collider's centre is aimed at. A target whose centre is covered counts as
        // unreachable even if its edge shows.
        Vector3 centre = collider->transform().TransformPoint(collider->center);
        Vector3 toTarget = centre - from;
        if (toTarget.Magnitude() > kRayLength) return "is farther than " + Fixed(kRayLength) + " units";

        // Where the line to the target crosses the plane of the aim point across the view.
        Vector3 view = (aimStart - from).Normalized();
        float along = Vector3::Dot(toTarget, view);
        // Also keeps the division below from meeting zero.
        if (along <= 0.0f) return "is behind the view";
        // Scales the line to the target so that it ends on the aim plane. With the aim point 10
        // units ahead, a target 40 ahead and 4 to the right is scaled by 10/40 and crosses 1.0 to
        // the right, within the bound of 1.8; one 8 to the right crosses at 2.0 and is out.
        Vector3 crossing = from + toTarget * ((aimStart - from).Magnitude() / along);
        // Right and up span the aim plane, so x and y are the drag needed from the aim's start, in
        // the units of the bounds.
        Vector3 right = Vector3::Cross(Vector3::Up(), view).Normalized();
        Vector3 up = Vector3::Cross(view, right);
        float x = Vector3::Dot(crossing - aimStart, right);
        float y = Vector3::Dot(crossing - aimStart, up);
        // There is no test for negative x, because the aim has no bound to the left.
        if (x > kAimRight + kBoundSlack)
            return "is past the right bound of the aim (" + Fixed(x) + " units right of its start, at most " +
                   Fixed(kAimRight) + ")";
        if (y > kAimUp + kBoundSlack)
            return "is above the aim's reach (" + Fixed(y) + " units up, at most " + Fixed(kAimUp) + ")";
        if (y < -kAimDown - kBoundSlack)
            return "is below the aim's reach (" + Fixed(-y) + " units down, at most " + Fixed(kAimDown) + ")";

        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, toTarget, hit, kRayLength) || !hit.collider)
            return "is not met by the ray toward it";
        const GameObject& first = hit.collider->gameObject();
        // The first thing hit decides, compared by object identity. Even a collider on a child of
        // the target counts as blocking it.
        if (&first != &target) return "is blocked by '" + first.Path() + "'";
        return "";
    }

    void CheckCoverage(const std::vector<ThemeEntry>& themes) {
        // Which themes list each number. A level found here needs no report of its own further
        // down.
        std::map<int, std::vector<const ThemeEntry*>> listedFor;
        for (const ThemeEntry& t : themes)
            for (int n : t.levelNumbers) listedFor[n].push_back(&t);

        // The table lists a level for a scene that holds no such level.
        for (const ThemeEntry& t : themes) {
            // The failure to load or the lack of a LevelManager has already been reported for this
            // scene.
            if (failedScenes_.count(t.scene)) continue;
            std::set<int> seen;
            for (int n : t.levelNumbers) {
                // Merged entries can repeat a number, and one report for it is enough.
                if (!seen.insert(n).second) continue;
                const auto& held = holders_[n];
                bool here = std::any_of(held.begin(), held.end(), [&](const Holder& h) { return h.scene == t.scene; });
                if (!here)
                    Add(SceneFile(assetsDir_, t.scene), n,
                        "the theme table (UI_Handler.Themes) lists it for this scene, but no Leveldata here has this "
                        "number");
            }
        }

        for (int n = 0; n < rules_.levelCount; ++n) {
            const auto& held = holders_[n];
            // Filed under the second holder's file, with all the places named in the text. This
            // covers two levels in one scene as well as in different scenes.
            if (held.size() > 1) {
                std::string where;
                for (const Holder& h : held) where += (where.empty() ? "" : ", ") + h.scene + " '" + h.path + "'";
                Add(held[1].file, n, "is held more than once: " + where);
            }
            if (!held.empty()) continue;
            auto listed = listedFor.find(n);
            if (listed != listedFor.end()) continue;  // reported above, or its scene failed to load
            // Left to the loop below, which gives the more exact reason.
            if (listedWithoutScene_.count(n)) continue;
            Add(tableFile_, n, "no theme scene holds this level and the theme table lists it nowhere");
        }
        // A number that some scene does hold is fine, even if a list without a scene names it too.
        for (int n : listedWithoutScene_)
            if (holders_[n].empty())
                Add(tableFile_, n, "the theme table lists it in a Themes entry that has no scene in themeNames");
    }

    std::string assetsDir_;
    LevelRules rules_;
    // The interface scene's file, to which problems of the theme table are attached.
    std::string tableFile_;
    LevelCheckResult result_;
    // Every place a level number was found. Lookups with [] add empty lists, so a key being
    // present does not mean the level exists.
    std::map<int, std::vector<Holder>> holders_;
    // Scenes that did not load or have no LevelManager.
    std::set<std::string> failedScenes_;
    std::set<int> listedWithoutScene_;
};

}  // namespace

std::vector<std::string> LevelRules::GameScenesLoadedByName() {
    return {kScenesLoadedByName.begin(), kScenesLoadedByName.end()};
}

// Reads "file: level 7: reason", or "file: reason" for a problem of the whole file.
std::string LevelProblem::ToString() const {
    return file + (level ? ": level " + std::to_string(*level) : "") + ": " + reason;
}

std::string ThemeSummary::ToString() const {
    int targets = 0;
    std::string points;
    for (const LevelSummary& l : levels) {
        targets += l.targets;
        // One level reads like "3: 45/40 (6/8 targets, bonus)": at best 45 points against the 40
        // needed, with 6 of 8 targets reachable.
        points += (points.empty() ? "" : ", ") + std::to_string(l.level) + ": " + std::to_string(l.maxPoints) + "/" +
                  std::to_string(l.targetScore) + " (" + std::to_string(l.reachableTargets) + "/" +
                  std::to_string(l.targets) + " targets" + (l.bonus ? ", bonus)" : ")");
    }
    return file + ": " + std::to_string(levels.size()) + " levels, " + std::to_string(targets) +
           " targets; best reachable points/target score by level: " + (points.empty() ? "none" : points);
}

LevelCheckResult CheckLevels(const std::string& assetsDir, const LevelRules& rules) {
    Checker checker(assetsDir, rules);
    {
        // The inner block shuts the engine down before the result is taken. The checker stands
        // outside it because it holds the findings.
        CheckEngine run(assetsDir);
        std::vector<ThemeEntry> themes;
        // Without the interface nothing else can start; its problem is the one to report.
        if (checker.ReadThemeTable(run, themes)) {
            // Theme scenes are checked before the scenes loaded by name, and each load in turn
            // changes the running scene.
            checker.CheckAllThemes(run, themes);
            checker.CheckScenesLoadedByName(run);
        }
    }
    return checker.Result();
}

// Takes the theme table from the caller, so the interface scene is not loaded and the scenes
// loaded by name are not tried. Coverage still runs over every level in the rules, so a partial
// table needs rules to match or the levels it leaves out are reported.
LevelCheckResult CheckThemes(const std::string& assetsDir, const std::vector<ThemeEntry>& themes,
                             const LevelRules& rules) {
    Checker checker(assetsDir, rules);
    {
        CheckEngine run(assetsDir);
        checker.CheckAllThemes(run, themes);
    }
    return checker.Result();
}

}  // namespace app
