// One engine frame with N running move tweens, one on each of N objects, against the same
// frame with the objects and no tweens.

#include <benchmark/benchmark.h>

#include "platform/core/core.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Populate(engine::Engine&, int n, bool withTweens) {
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::GameObject::Create("o");
        // Ping-pong keeps every tween running for as long as the benchmark runs.
        if (withTweens)
            engine::Tween::MoveTo(*go, {static_cast<float>(i), 5, 0},
                                  {.time = 2.0f, .easeType = engine::EaseType::EaseInOutQuad,
                                   .loopType = engine::LoopType::PingPong});
    }
}

void Run(benchmark::State& state, bool withTweens) {
    engine::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    Populate(engine, n, withTweens);
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    if (withTweens && engine::Tween::Count() != n) state.SkipWithError("tweens stopped running");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FrameWithMoveTweens(benchmark::State& state) { Run(state, true); }
void FrameWithoutTweens(benchmark::State& state) { Run(state, false); }

BENCHMARK(FrameWithMoveTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithoutTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
