// Headless play through one whole finishing shot on the test theme scene, the way the runner's
// `shoot` command plays it: finger down, zoom, closed-loop drag, lift, the bullet's crawl into
// the target, the score and the result check a second later. Frames per second of wall time,
// without the session start and the level load.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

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

constexpr const char* kTarget = "Range/SingleBoard/Frame/Target";

// One level-0 session on the test theme with a returning player.
struct Play {
    app::Options options;
    app::Session session;
    std::unique_ptr<engine::ScriptedInput> input;

    explicit Play(const std::filesystem::path& dataDir) {
        options.headless = true;
        options.dataDir = dataDir.string();
        engine::Application::SetAssetsPath(PLAY_BENCH_ASSETS);
        if (!session.Start(options)) return;
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
        app::StartLevel(session, options, 0);
        input = std::make_unique<engine::ScriptedInput>(session.Input());
        Step();
    }
    ~Play() { session.Stop(); }
    void Step() { session.Engine().Step(options.dt); }
};

void FinishingShot(benchmark::State& state) {
    engine::Debug::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("play_bench_" + std::to_string(getpid()));
    int64_t frames = 0;
    bool scored = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        auto play = std::make_unique<Play>(dir);
        state.ResumeTiming();

        int64_t shotFrames = 0;
        app::ShotDriver driver(play->session.Engine(), *play->input, [&] {
            play->Step();
            ++shotFrames;
        });
        app::ShotReport report = driver.Shoot(kTarget);
        auto* game = play->session.Engine().FindObjectOfType<mGameManager>();
        // The crawl to the contact, then the result check one second later.
        for (int i = 0; report.fired && game && game->totalScore == 0 && i < 1200; ++i, ++shotFrames) play->Step();
        scored = scored && game && game->totalScore > 0;
        for (int i = 0; i < 66; ++i, ++shotFrames) play->Step();
        frames += shotFrames;

        state.PauseTiming();
        play.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    if (!scored) state.SkipWithError("the shot did not score");
    state.counters["frames_per_shot"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(FinishingShot)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
