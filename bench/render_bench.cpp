// Frames a second of the GL renderer on the software rasterizer: the demo range (meshes,
// shadows, sky, fog, particles, interface) drawn offscreen at 1280x800, with and without the
// scope overlay, and the cost of the first frame of a fresh renderer.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"

namespace {

using namespace engine;

std::string DemoAssets() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/platform/window/assets").string();
}

// An engine showing the demo range in an offscreen 1280x800 surface; null when GL is missing.
std::unique_ptr<Engine> MakeRange(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    RegisterRenderTypes();
    RegisterUiTypes();
    auto e = std::make_unique<Engine>(DemoAssets());
    e->AddModule<InputModule>().SetSize(1280, 800);
    WindowOptions o;
    o.width = 1280;
    o.height = 800;
    o.offscreen = true;
    std::string error;
    if (!AttachWindow(*e, o, error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    if (!e->LoadNow("RenderDemo")) {
        state.SkipWithError("RenderDemo does not load");
        return nullptr;
    }
    return e;
}

void RunFrames(benchmark::State& state, Engine& e) {
    for (int i = 0; i < 3; ++i) e.Step(1.0f / 60.0f);
    for (auto _ : state) e.Step(1.0f / 60.0f);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RangeFrame1280x800(benchmark::State& state) {
    auto e = MakeRange(state);
    if (e) RunFrames(state, *e);
}
BENCHMARK(BM_RangeFrame1280x800)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_ScopedRangeFrame1280x800(benchmark::State& state) {
    auto e = MakeRange(state);
    if (!e) return;
    if (GameObject* scope = e->FindByPath("Canvas/Scope")) scope->SetActive(true);
    RunFrames(state, *e);
}
BENCHMARK(BM_ScopedRangeFrame1280x800)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// Window, context, shaders, atlases, scene and the first frame, from nothing.
void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto e = MakeRange(state);
        if (!e) return;
        e->Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
