// One engine frame with N objects that each have an each-frame hook.

#include <benchmark/benchmark.h>

#include "platform/core/core.h"

namespace {
class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override { angle += engine::Time::DeltaTime() * 90.0f; }
};

// Has no frame hooks: it must cost nothing per frame.
class Idle : public engine::Component {};

void FrameWithUpdatingObjects(benchmark::State& state) {
    engine::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::GameObject::Create("o");
        go->AddComponent<Spinner>();
        go->AddComponent<Idle>();
    }
    engine.Step(1.0f / 60.0f);  // first frame runs the first-frame hooks
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithUpdatingObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
