// The render frame of shipped levels: gathering it (cameras, culled meshes, lights, effects),
// one headless frame of the level with the null backend, and one frame drawn by the GL backend
// offscreen at 1280x800 (the software rasterizer on a machine without a GPU). Levels 1, 16 and 21,
// started the way the level picker starts them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/window_main.h"
#include "platform/app/application.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

namespace {

// A shipped level a few frames in, with a returning player.
struct Level {
    std::filesystem::path dir;
    app::Options options;
    app::Session session;
    bool ok = false;

    Level(int level, bool drawn) {
        engine::Debug::SetQuiet(true);
        // Only an offscreen request makes a headless session draw with GL.
        if (drawn)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        dir = std::filesystem::temp_directory_path() / ("render_frame_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        options.headless = true;
        options.dataDir = dir.string();
        engine::Application::SetAssetsPath(RENDER_FRAME_BENCH_ASSETS);
        if (!session.Start(options)) return;
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
        if (!app::StartLevel(session, options, level)) return;
        for (int i = 0; i < 10; ++i) Step();
        ok = true;
    }
    ~Level() {
        session.Stop();
        std::filesystem::remove_all(dir);
    }
    void Step() { session.Engine().Step(options.dt); }
    engine::RenderModule& Render() { return engine::RenderModule::Of(session.Engine()); }
    bool Drawn() { return !dynamic_cast<engine::NullRenderBackend*>(&Render().Backend()); }
};

void GatherFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), false);
    if (!level.ok) return state.SkipWithError("the level does not start");
    engine::RenderFrame frame;
    for (auto _ : state) {
        level.Render().GatherFrame(frame);
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    engine::RenderFrameCounts counts = frame.Counts();
    state.counters["cameras"] = counts.cameras;
    state.counters["meshes"] = counts.meshes;
    state.counters["in_views"] = counts.meshesInViews;
}
BENCHMARK(GatherFrame)->Arg(1)->Arg(21)->Unit(benchmark::kMicrosecond);

void HeadlessFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), false);
    if (!level.ok) return state.SkipWithError("the level does not start");
    level.Render().SetBackend(nullptr);
    for (auto _ : state) level.Step();
}
BENCHMARK(HeadlessFrame)->Arg(1)->Arg(21)->Unit(benchmark::kMicrosecond);

void GlFrame1280x800(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), true);
    if (!level.ok) return state.SkipWithError("the level does not start");
    if (!level.Drawn()) return state.SkipWithError("no GL context");
    for (auto _ : state) level.Step();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(GlFrame1280x800)->Arg(1)->Arg(16)->Arg(21)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
