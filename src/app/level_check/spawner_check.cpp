/*
 * Inspects a bonus level's spawners from their settings alone, without running them. One function
 * turns faulty settings into lines of text, another collects the template objects to be copied,
 * and a third turns a template's path into points in world space. They share no state and need no
 * order of calls, and none writes to the objects it reads.
 */
#include "app/level_check/spawner_check.h"

#include <algorithm>

#include "game/targets/bonus_level.h"
#include "game/targets/bonuslevel_gameobject.h"
#include "platform/tween/tween.h"

namespace app {

using engine::GameObject;
using engine::Vector3;

namespace {

// Returns the first fault found, or an empty string when there is none, so a template with several
// faults shows the next one only after the first is mended.
std::string HolderProblem(const GameObject& holder) {
    const std::string name = "template '" + holder.Name() + "'";
    if (!holder.GetComponent<BonuslevelGameobject>())
        return name + " has no BonuslevelGameobject, so a hit does not stop it";
    const auto* path = holder.GetComponent<engine::PathTween>();
    if (!path || path->path.empty()) return name + " has no path to travel";
    // Both halves matter: a looping path does not end, and one that does end must name this
    // callback exactly.
    if (path->settings.loopType != engine::LoopType::None || path->settings.onComplete != "OnCompleteDestroy")
        return name + " never completes its path with OnCompleteDestroy, so its copies pile up";
    return "";
}

}  // namespace

std::vector<std::string> SpawnerProblems(const GameObject& level) {
    std::vector<std::string> out;
    const std::vector<BonusLevel*> spawners = level.GetComponentsInChildren<BonusLevel>(true);
    if (spawners.empty()) out.push_back("has no BonusLevel spawner, so no target ever travels");
    for (const BonusLevel* s : spawners) {
        const std::string at = "BonusLevel on '" + s->gameObject().Path() + "'";
        // The entries are still checked after this, so a lone faulty template gives two lines.
        if (s->targets.size() < 2)
            out.push_back(at + " has " + std::to_string(s->targets.size()) + " target templates; it needs two");
        for (size_t i = 0; i < s->targets.size(); ++i) {
            // The unset case must come first, because HolderProblem takes a reference.
            if (!s->targets[i])
                out.push_back(at + ": targets entry " + std::to_string(i) + " is not set");
            else if (std::string why = HolderProblem(*s->targets[i]); !why.empty())
                out.push_back(at + ": " + why);
        }
        if (!s->parent) out.push_back(at + " has no parent to place its copies under");
        if (s->maxdelaytime <= 0)
            out.push_back(at + ": maxdelaytime " + std::to_string(s->maxdelaytime) +
                          " is not positive, so a target is spawned every frame");
    }
    return out;
}

std::vector<GameObject*> SpawnerTemplates(const GameObject& level) {
    std::vector<GameObject*> out;
    // A linear search keeps first-seen order and drops templates shared between spawners.
    for (const BonusLevel* s : level.GetComponentsInChildren<BonusLevel>(true))
        for (const auto& t : s->targets)
            if (t && std::find(out.begin(), out.end(), t.Get()) == out.end()) out.push_back(t.Get());
    return out;
}

std::vector<Vector3> PathSamples(const GameObject& holder, int between) {
    const auto* tween = holder.GetComponent<engine::PathTween>();
    if (!tween || tween->path.empty()) return {holder.transform.Position()};
    std::vector<Vector3> points = tween->path;
    const engine::Transform* parent = holder.transform.Parent();
    const Vector3 origin = tween->settings.isLocal ? holder.transform.LocalPosition() : holder.transform.Position();
    for (Vector3& p : points) {
        // The offset goes on before the parent's transform because both are in the parent's space:
        // local x 2 and a relative point at 3 give 5, which is then taken to world space.
        if (tween->relative) p += origin;
        if (tween->settings.isLocal && parent) p = parent->TransformPoint(p);
    }
    std::vector<Vector3> out{points.front()};
    // Each leg adds its end but not its start, so corners appear once. With between at 3 the steps
    // are 0.25, 0.5, 0.75 and 1.
    for (size_t i = 1; i < points.size(); ++i)
        for (int k = 1; k <= between + 1; ++k)
            out.push_back(
                Vector3::Lerp(points[i - 1], points[i], static_cast<float>(k) / static_cast<float>(between + 1)));
    return out;
}

}  // namespace app
