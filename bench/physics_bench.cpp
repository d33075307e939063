// Ray casts against a scene of 200 colliders, and one physics step with 200 moving bodies.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics.h"

namespace {

using engine::Vector3;

constexpr int kColliders = 200;
constexpr int kCasts = 100000;

// Deterministic numbers in [0, 1).
struct Lcg {
    uint32_t state = 12345;
    // The state wraps modulo 2^32, which unsigned arithmetic defines. The top 24 bits over 2^24
    // fit a float exactly, so the result never rounds up to 1.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Boxes, spheres and capsules scattered over a 100 x 20 x 100 volume, and rays through it.
struct RayScene {
    engine::Engine engine;
    std::vector<engine::Ray> rays;

    RayScene() {
        // The fixed seed gives every run the same scene and rays, so adding or reordering a draw
        // below changes all that follow it.
        Lcg rng;
        for (int i = 0; i < kColliders; ++i) {
            engine::GameObject* go = engine::GameObject::Create("c");
            go->transform.SetPosition({rng.Range(-50, 50), rng.Range(0, 20), rng.Range(-50, 50)});
            go->transform.SetEulerAngles({0, rng.Range(0, 360), 0});
            // Shapes take turns: 67 boxes, 67 spheres and 66 capsules.
            switch (i % 3) {
                case 0: go->AddComponent<engine::BoxCollider>()->size = {rng.Range(1, 4), rng.Range(1, 4), rng.Range(1, 4)}; break;
                case 1: go->AddComponent<engine::SphereCollider>()->radius = rng.Range(0.5f, 2); break;
                default: go->AddComponent<engine::CapsuleCollider>()->height = rng.Range(2, 4); break;
            }
        }
        // The casts wrap their index with & 1023, so this count must stay a power of two and match
        // that mask. Rays start at z = -60 and aim at z = 60, outside the colliders' centres at
        // both ends.
        for (int i = 0; i < 1024; ++i) {
            Vector3 from{rng.Range(-60, 60), rng.Range(0, 20), -60};
            Vector3 to{rng.Range(-60, 60), rng.Range(0, 20), 60};
            rays.emplace_back(from, to - from);
        }
        engine.Step(0.02f);
    }
};

// The mean is at most 1 for first-hit casts, but can exceed 1 when all hits are counted.
void Report(benchmark::State& state, long hits) {
    state.SetItemsProcessed(state.iterations());
    state.counters["hits_per_cast"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void RaycastFirstHit(benchmark::State& state) {
    RayScene scene;
    // Nothing moves during the loop, so both settings cast against the same scene and should
    // differ only in time.
    engine::Physics::SetAutoSyncTransforms(state.range(0) != 0);
    size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits += engine::Physics::Raycast(scene.rays[i++ & 1023], hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    Report(state, hits);
}
// The fixed count makes both settings cast the same rays: 97 passes over the 1024, then the first
// 672 again.
BENCHMARK(RaycastFirstHit)->ArgName("autoSync")->Arg(1)->Arg(0)->Iterations(kCasts)->Unit(benchmark::kMicrosecond);

void RaycastAllHits(benchmark::State& state) {
    RayScene scene;
    engine::Physics::SetAutoSyncTransforms(state.range(0) != 0);
    size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        auto all = engine::Physics::RaycastAll(scene.rays[i++ & 1023]);
        hits += static_cast<long>(all.size());
        benchmark::DoNotOptimize(all);
    }
    Report(state, hits);
}
BENCHMARK(RaycastAllHits)->ArgName("autoSync")->Arg(1)->Arg(0)->Iterations(kCasts)->Unit(benchmark::kMicrosecond);

// 200 boxes and spheres, turned every which way, dropped from 1 to 3 units in a 20 x 10 grid.
// With a floor (range 1) the run covers the fall, the landing and the settling; without one
// (range 0) they fall freely all the time. Each iteration is one physics step.
void PhysicsStep200Bodies(benchmark::State& state) {
    engine::Engine engine;
    if (state.range(0) != 0) {
        engine::GameObject* floor = engine::GameObject::Create("floor");
        // Half the floor's height of 1, which puts its top at y = 0.
        floor->transform.SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
    }
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* go = engine::GameObject::Create("body");
        // Body 23, for example, is in column 3 of row 1: x = 4.5, z = 1.5, and 161 % 5 = 1 gives y
        // = 1.5.
        go->transform.SetPosition({static_cast<float>(i % 20) * 1.5f, 1.0f + static_cast<float>(i * 7 % 5) * 0.5f,
                                   static_cast<float>(i / 20) * 1.5f});
        go->transform.SetEulerAngles({static_cast<float>(i) * 13.0f, static_cast<float>(i) * 29.0f, 0});
        if (i % 2 == 0)
            go->AddComponent<engine::SphereCollider>();
        else
            go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>();
    }
    // A zero-length step gets first-frame work done before timing without advancing the fall.
    engine.Step(0.0f);
    for (auto _ : state) engine.Step(0.02f);
    state.SetItemsProcessed(state.iterations());
}
// 300 steps of 0.02 make 6 simulated seconds; another count would change the share of falling and
// settled bodies in the mean.
BENCHMARK(PhysicsStep200Bodies)->ArgName("floor")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
