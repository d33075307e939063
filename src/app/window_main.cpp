#include "app/window_main.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/display_settings.h"
#include "app/frame_times.h"
#include "app/run_limits.h"
#include "game/play/scene_names.h"
#include "game/play/ui_handler.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"
#include "platform/window/window.h"
#include "services/plugin_manager.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;
// Taken while the program loads, before main: the start of the time to the first frame.
const Clock::time_point kProcessStart = Clock::now();
}  // namespace

bool StartLevel(Session& session, const Options& options, int level) {
    engine::Engine& e = session.Engine();
    if (!options.scene.empty()) {
        // A theme scene named on the command line runs without the interface.
        engine::PlayerPrefs::SetInt("Selected_LevelA", level);
        return e.LoadNow(options.scene);
    }
    // Past the start-up chain: the services read their packaged documents and hand over nothing.
    if (PluginManager* services = PluginManager::Instance) services->runsStartup = false;
    // As the level picker does it: the interface first, then the level through its theme table.
    if (!e.LoadNow(kMenuSceneName)) {
        engine::Debug::LogError(std::string("--level: the interface scene \"") + kMenuSceneName + "\" does not load");
        return false;
    }
    e.Step(options.dt);
    UI_Handler* ui = UI_Handler::_instance;
    if (!ui) {
        engine::Debug::LogError(std::string("--level: scene \"") + kMenuSceneName + "\" has no in-level panel controller");
        return false;
    }
    ui->OnLevelClick(level);
    if (ui->currentThemeName.empty()) {
        engine::Debug::LogError("--level: no theme lists level " + std::to_string(level));
        return false;
    }
    return e.LoadPending();
}

int RunWindowed(const Options& options) {
    Session session;
    if (!session.Start(options)) return 1;
    engine::Engine& e = session.Engine();
    engine::Window* window = engine::WindowModule::Find(e);
    if (!window || (options.level && !StartLevel(session, options, *options.level))) {
        session.Stop();
        return 1;
    }

    long limit = -1;
    if (options.frames) limit = *options.frames;
    if (options.seconds) limit = std::max(limit, FramesFor(*options.seconds, 1.0 / 60.0));
    bool minimized = false;
    long frames = 0;
    Clock::time_point last = Clock::now();
    FrameTimes times(options.frameTimes);
    FullscreenFollower fullscreen(window->IsFullscreen());
    while (!e.QuitRequested() && (limit < 0 || frames < limit)) {
        engine::WindowEvents ev = window->PumpEvents(e);
        if (ev.quit) break;
        if (ev.minimized && !minimized) e.Pause(minimized = true);
        if (ev.restored && minimized) e.Pause(minimized = false);
        if (const bool wanted = fullscreen.Follow(window->IsFullscreen()); wanted != window->IsFullscreen()) {
            window->SetFullscreen(wanted);
            fullscreen.Settle(window->IsFullscreen());
        }

        Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        times.Step(e, dt);
        if (frames++ == 0)
            engine::Debug::Log("window: first frame drawn " +
                               std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kProcessStart).count()) +
                               " ms after start (" + window->VideoDriver() + ", " + std::to_string(window->DrawableWidth()) +
                               "x" + std::to_string(window->DrawableHeight()) + ")");

        // Vsync paces a visible window; otherwise sleep to the target frame rate (slowly when hidden).
        int fps = minimized ? 10 : engine::Time::TargetFrameRate();
        if ((minimized || !window->HasVsync()) && fps > 0) {
            Clock::time_point next = now + std::chrono::microseconds(1000000 / fps);
            if (next > Clock::now()) std::this_thread::sleep_until(next);
        }
    }
    times.Print(std::cout);
    session.Stop();
    return 0;
}

}  // namespace app
