// One headless frame of a shipped level with a full-screen panel over it, side by side: the
// pause panel as the pause button brings it, and a rewarded video's advert overlay counting
// down. The advert must cost no more than the pause panel.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/window_main.h"
#include "game/play/ui_handler.h"
#include "platform/app/application.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"
#include "services/ads/advert_module.h"
#include "services/ads/advert_overlay.h"

namespace {

constexpr int kLevel = 4;
constexpr float kWarmUp = 2.0f;

enum Cover { kPausePanel = 0, kAdvert = 1 };

bool ShowCover(Cover cover) {
    if (cover == kPausePanel) {
        if (!UI_Handler::_instance) return false;
        UI_Handler::_instance->ButtonPauseClick();
        return true;
    }
    ads::LoadedAdvert video;
    video.kind = ads::AdKind::Rewarded;
    video.title = "Oasis Outpost";
    video.tagline = "Hold the line in the dunes. Free to play!";
    video.art = "gun_rifle";
    // Long enough that the countdown runs through every measured frame.
    video.seconds = ads::kMaxAdvertSeconds;
    ads::AdvertOverlay* overlay = ads::Overlay();
    return overlay && overlay->ShowFullScreen(video, {}) != 0;
}

void CoveredFrame(benchmark::State& state) {
    const auto cover = static_cast<Cover>(state.range(0));
    engine::Debug::SetQuiet(true);
    const auto dir = std::filesystem::temp_directory_path() / ("advert_frame_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    engine::Application::SetAssetsPath(ADVERT_FRAME_BENCH_ASSETS);
    app::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    app::Session session;
    if (!session.Start(options) || !app::StartLevel(session, options, kLevel)) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::PlayerPrefs::SetInt("Isfirsttime", 0);
    engine::Engine& e = session.Engine();
    for (int i = 0; i < static_cast<int>(kWarmUp / options.dt); ++i) e.Step(options.dt);
    if (!ShowCover(cover)) {
        state.SkipWithError("the cover did not show");
        return;
    }
    for (int i = 0; i < 10; ++i) e.Step(options.dt);
    for (auto _ : state) e.Step(options.dt);
    session.Stop();
    std::filesystem::remove_all(dir);
}

}  // namespace

// 0: the pause panel; 1: a rewarded video's overlay.
BENCHMARK(CoveredFrame)->Arg(kPausePanel)->Arg(kAdvert)->Unit(benchmark::kMicrosecond);
