// The start-up a player sees, in process and headless: from the session's start (the
// start-up scene loaded) through "BaseScene" to the interface scene loaded, a fresh data
// folder each time; offline, and online against the local services server. Wall time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "local_server.h"
#include "platform/app/application.h"
#include "platform/core/core.h"

namespace {

void StartUp(benchmark::State& state, bool online) {
    engine::Debug::SetQuiet(true);
    engine::Application::SetAssetsPath(STARTUP_BENCH_ASSETS);
    std::unique_ptr<testing_support::LocalServer> server;
    if (online) {
        server = std::make_unique<testing_support::LocalServer>();
        server->WriteData("config/BaseData.json", R"({"version": {"armv7": "0.1.0"}})");
        server->WriteData("config/CommonData.json", "{}");
    }
    // The process id in the name keeps two benchmark processes running at once from emptying each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()));
    bool reached = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Saves and caches of the previous iteration go before the new session is built, so each
        // start is a first start. This and the construction of the session stay off the clock; the
        // timed part begins with Start.
        std::filesystem::remove_all(dir);
        app::Options options;
        options.headless = true;
        options.dataDir = dir.string();
        if (server) options.services = server->Url("");
        auto session = std::make_unique<app::Session>();
        state.ResumeTiming();
        session->Start(options);
        engine::Engine& e = session->Engine();
        int frames = 0;
        // The frame cap ends the loop when the interface scene never comes, so a broken start-up
        // reports an error instead of hanging.
        while (e.ActiveScene().name != "UIScene" && frames < 100000) {
            e.Step(options.dt);
            ++frames;
        }
        // The result is sticky: once one iteration misses the scene, reached stays false and the
        // error is raised after the loop.
        reached = reached && e.ActiveScene().name == "UIScene";
        state.PauseTiming();
        // The session is destroyed untimed, and before the folder is removed by the next iteration
        // or the line after the loop.
        session.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    if (!reached) state.SkipWithError("the interface scene was not reached");
}

void Offline(benchmark::State& state) { StartUp(state, false); }
void Online(benchmark::State& state) { StartUp(state, true); }

}  // namespace

// Each of the ten repetitions calls the function afresh with one start in it, and the aggregates
// are taken over those ten. Real time is used because time spent waiting does not show in CPU
// time.
BENCHMARK(Offline)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(Online)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->UseRealTime();
