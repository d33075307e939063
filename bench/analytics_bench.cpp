// What an analytics event costs the frame that raises it: the fan-out to the four adapters,
// three of which hand it to an SDK whose file is written by its own thread, and the general SDK's batch of 20 built and handed to
// the HTTP worker.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/app/application.h"
#include "platform/core/core.h"
#include "services/analytics/analytics_handler.h"
#include "services/analytics/attribution_handler.h"
#include "services/analytics/engine_analytics_handler.h"
#include "services/facebook_handler.h"
#include "services/analytics/general_analytics_handler.h"
#include "services/plugin_manager.h"
#include "services/register.h"
#include "services/services_address.h"

namespace {

void AnalyticsEvent(benchmark::State& state) {
    const bool posting = state.range(0) != 0;
    const auto dir = std::filesystem::temp_directory_path() / ("analytics_bench_" + std::to_string(getpid()));
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Debug::SetQuiet(true);
    RegisterServiceTypes();
    // A port nothing listens on: the batch is built and queued, and its failure costs a frame.
    ServicesAddress::override_ = posting ? "http://127.0.0.1:9" : "";
    {
        engine::Engine engine;
        engine::GameObject* services = engine::GameObject::Create("PluginManager");
        PluginManager* plugin = services->AddComponent<PluginManager>();
        services->AddComponent<AnalyticsHandler_Vantry>();
        auto* general = services->AddComponent<GeneralAnalyticsHandler_Vantry>();
        services->AddComponent<FacebookHandler_Vantry>();
        services->AddComponent<EngineAnalyticsHandler_Vantry>();
        services->AddComponent<AttributionHandler>();
        engine.Step(1.0f / 60.0f);
        int level = 0;
        for (auto _ : state) {
            plugin->SetReachedPage(AnalyticsHandler_Vantry::Page::Level_Completed, level++ % 30);
            if (general->Waiting() == 0 || level % 20 != 0) continue;
            // The batch's completion, outside the measure.
            state.PauseTiming();
            engine.Step(1.0f / 60.0f);
            state.ResumeTiming();
        }
        state.SetLabel(posting ? "fan-out, batch of 20 posted" : "fan-out, files only");
    }
    ServicesAddress::override_.clear();
    std::filesystem::remove_all(dir);
}
BENCHMARK(AnalyticsEvent)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
