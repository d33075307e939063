// The longest headless frame of the first shot of a process on the shipped level 0, the way
// `--level 0` with the script line `shoot Levels/Level0/Station0/Bottle0/Glass` plays it:
// anything made on first use (a clip, a texture) lands in one of these frames. One shot per
// process, since a second would find it all made: run the program several times and take the
// median of worst_ms (bench/startup_process.sh does).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "app/shot_driver.h"
#include "app/window_main.h"
#include "game/play/m_game_manager.h"
#include "platform/app/application.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace {

constexpr const char* kTarget = "Levels/Level0/Station0/Bottle0/Glass";

void FirstShotFrames(benchmark::State& state) {
    engine::Debug::SetQuiet(true);
    // The data folder (and its cache) is kept between runs unless SHOT_FRAMES_DATA names none.
    const char* given = std::getenv("SHOT_FRAMES_DATA");
    std::filesystem::path dir = given && *given ? std::filesystem::path(given)
                                                : std::filesystem::temp_directory_path() / "shot_frames_bench";
    std::vector<double> frameMs;
    bool scored = false;
    for (auto _ : state) {
        // A returning player with no progress, so every run plays the same level; the cache stays.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.path().filename() != "cache") std::filesystem::remove_all(e.path(), ec);
        app::Options options;
        options.headless = true;
        options.dataDir = dir.string();
        engine::Application::SetAssetsPath(SHOT_FRAMES_BENCH_ASSETS);
        app::Session session;
        if (!session.Start(options)) {
            state.SkipWithError("the session did not start");
            return;
        }
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
        if (!app::StartLevel(session, options, 0)) {
            state.SkipWithError("level 0 did not start");
            return;
        }
        engine::ScriptedInput input(session.Input());
        auto step = [&] {
            auto t0 = std::chrono::steady_clock::now();
            session.Engine().Step(options.dt);
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        };
        step();
        frameMs.clear();
        app::ShotDriver driver(session.Engine(), input, step);
        app::ShotReport report = driver.Shoot(kTarget);
        auto* game = session.Engine().FindObjectOfType<mGameManager>();
        // The crawl to the contact, then the result check a second later.
        for (int i = 0; report.fired && game && game->totalScore == 0 && i < 1200; ++i) step();
        scored = game && game->totalScore > 0;
        for (int i = 0; i < 66; ++i) step();
        session.Stop();
    }
    if (!scored) state.SkipWithError("the shot did not score");
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(sorted.size());
    state.counters["worst_ms"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["median_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    state.counters["worst_frame"] =
        static_cast<double>(std::max_element(frameMs.begin(), frameMs.end()) - frameMs.begin());
    state.counters["over_1ms"] =
        static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 1.0; }));
}
BENCHMARK(FirstShotFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
