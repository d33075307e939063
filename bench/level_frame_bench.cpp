// One headless frame of a shipped level in play, side by side: a normal level with its
// stations and giant, and a bonus level whose spawner has been sending targets across for a
// while (its clock held so the level keeps running). Nobody shoots: this is the cost of the
// level living, per frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/window_main.h"
#include "game/play/level_manager.h"
#include "game/targets/bonus_level.h"
#include "platform/app/application.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

namespace {

// Seconds of play before measuring: past the banner, with the lanes full.
constexpr float kWarmUp = 20.0f;

void LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::Debug::SetQuiet(true);
    const auto dir = std::filesystem::temp_directory_path() / ("level_frame_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    engine::Application::SetAssetsPath(LEVEL_FRAME_BENCH_ASSETS);
    app::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    app::Session session;
    if (!session.Start(options) || !app::StartLevel(session, options, level)) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::PlayerPrefs::SetInt("Isfirsttime", 0);
    engine::Engine& e = session.Engine();
    auto holdClock = [] {
        if (LevelManager* m = LevelManager::levelManager; m && m->currentLevelData)
            m->currentLevelData->currenttime = 1e6f;
    };
    for (int i = 0; i < static_cast<int>(kWarmUp / options.dt); ++i) {
        holdClock();
        e.Step(options.dt);
    }
    for (auto _ : state) {
        holdClock();
        e.Step(options.dt);
    }
    int spawned = 0;
    for (const BonusLevel* s : e.FindObjectsOfType<BonusLevel>()) spawned += s->Spawned();
    state.counters["spawned"] = spawned;
    session.Stop();
    std::filesystem::remove_all(dir);
}

}  // namespace

// Level 4 is a normal level with the giant; 29 is the bonus level with the fastest spawner.
BENCHMARK(LevelFrame)->Arg(4)->Arg(29)->Unit(benchmark::kMicrosecond);
