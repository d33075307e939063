// What the HTTP client costs a frame when nothing is in flight: an empty engine's frame with
// and without the net module attached.

#include <benchmark/benchmark.h>

#include "platform/core/core.h"
#include "platform/net/net.h"

namespace {

void EmptyFrame(benchmark::State& state) {
    engine::Engine engine;
    if (state.range(0)) {
        // A refused address attaches the module and completes without any network.
        engine::Http::Get("garbage", [](const engine::HttpResponse&) {});
        engine.Step(1.0f / 60.0f);
    }
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetLabel(state.range(0) ? "net module idle" : "no net module");
}
BENCHMARK(EmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
