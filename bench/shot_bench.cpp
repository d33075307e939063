// The bullet's launch decision (its one ray along the line and what follows from it) in a range
// of 200 targets, and a bullet's whole first frame against the same frame without a shot.

#include <benchmark/benchmark.h>

#include <string>

#include "app/game_harness.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/as_bullet_hiter.h"
#include "game/targets/g_status.h"
#include "game/targets/targets_behaviour.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kTargets = 200;

// Where the bullet is aimed.
enum Aim : int64_t { kNothing = 0, kScenery = 1, kTarget = 2 };

// A level-like range: ground, a wall, and 200 breakable targets with health on a grid, with the
// preference store the bullet writes to.
struct Range {
    app::GameHarness harness{Options()};
    engine::Engine& engine = harness.Engine();
    GameObject* bulletTemplate = nullptr;

    static app::HarnessOptions Options() {
        app::HarnessOptions o;
        o.tempName = "shot_bench";
        o.quiet = true;
        return o;
    }

    Range() {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetTag("Ground");
        ground->transform.SetPosition({0, -1, 50});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        GameObject* wall = GameObject::Create("Wall");
        wall->SetTag("scene");
        wall->transform.SetPosition({0, 5, 90});
        wall->AddComponent<engine::BoxCollider>()->size = {200, 10, 1};
        for (int i = 0; i < kTargets; ++i) {
            GameObject* stand = GameObject::Create("Stand" + std::to_string(i));
            float column = static_cast<float>(i % 20), row = static_cast<float>(i / 20);
            stand->transform.SetPosition({-20.0f + 2.0f * column, 2.0f + row, 60});
            stand->AddComponent<gStatus>()->hp = 0;
            GameObject* target = GameObject::Create("Bottle", &stand->transform);
            target->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.8f, 0.3f};
            target->AddComponent<AS_BulletHiter>();
            auto* tb = target->AddComponent<TargetsBehaviour>();
            tb->targetType = TargetsBehaviour::TargetType::Bottle;
            tb->scoreOnThisObject = 10;
        }
        bulletTemplate = GameObject::Create("Bullet");
        bulletTemplate->transform.SetPosition({0, -50, 0});
        bulletTemplate->AddComponent<engine::Rigidbody>()->useGravity = false;
        bulletTemplate->AddComponent<AS_Bullet>();
        bulletTemplate->SetActive(false);
        engine.Step(0.02f);
    }
    static Vector3 Origin(Aim aim) {
        switch (aim) {
            case kNothing: return {0, 40, 0};
            case kScenery: return {-21, 5, 0};  // between two columns of targets, onto the wall
            default: return {0, 2, 0};          // onto the first row's middle bottle
        }
    }
    AS_Bullet* Fire(Aim aim) {
        GameObject* b = GameObject::Instantiate(*bulletTemplate, Origin(aim), engine::Quaternion::Identity());
        b->SetActive(true);
        return b->GetComponent<AS_Bullet>();
    }
};

// The decision alone, on one bullet: the launch ray and the branch it leads to.
void LaunchDecision(benchmark::State& state) {
    Range range;
    const auto aim = static_cast<Aim>(state.range(0));
    AS_Bullet* bullet = range.Fire(aim);
    int64_t n = 0;
    for (auto _ : state) {
        bullet->FirstDetectTarget();
        benchmark::DoNotOptimize(bullet->detected);
        // Each decision schedules a result check or the speed schedule; keep the queue short.
        if (++n % 1024 == 0) {
            state.PauseTiming();
            bullet->CancelInvoke();
            bullet->hittobj.clear();
            state.ResumeTiming();
        }
    }
    state.SetLabel(aim == kNothing ? "miss" : aim == kScenery ? "scenery" : "finishing target");
}
BENCHMARK(LaunchDecision)->Arg(kNothing)->Arg(kScenery)->Arg(kTarget)->Unit(benchmark::kMicrosecond);

// A frame of the range with a new bullet in it: creation, the launch sweep and decision, its
// first physics step; against the same frame with no bullet.
void FirstFrame(benchmark::State& state) {
    Range range;
    const bool shot = state.range(0) != 0;
    for (auto _ : state) {
        if (shot) {
            AS_Bullet* bullet = range.Fire(kNothing);
            engine::Component::Destroy(&bullet->gameObject());
        }
        range.engine.Step(0.02f);
    }
    state.SetLabel(shot ? "with a bullet" : "without");
}
BENCHMARK(FirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
