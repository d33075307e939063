/*
 * Brings up one run of the game and takes it down again. Start claims the data folder, builds the
 * harness, attaches window and sound where wanted, applies the option statics and loads the first
 * scene last, so that the scene finds all of it in place. Stop undoes this in reverse.
 */
#include "app/session.h"

#include <filesystem>

#include "app/display_settings.h"
#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/window/window.h"
#include "services/ads/advert_sdk.h"
#include "services/services_address.h"

namespace app {

std::string FindAssetsDir(const Options& options, const char* argv0) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    std::error_code ec;
    // canonical resolves links and takes a relative name from the working directory. A bare name
    // found through PATH usually fails here and falls through to the built-in folder.
    auto exe = std::filesystem::canonical(argv0, ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::exists(beside / "scenes" / "scenes.json")) return beside.string();
    }
    return STEADYAIM_ASSETS_DIR;
}

bool Session::Start(const Options& options) {
    using namespace engine;
    Application::SetHeadless(options.headless);
    if (!options.dataDir.empty() && !Application::SetPersistentDataPath(options.dataDir)) return false;
    const std::string& data = Application::PersistentDataPath();
    if (!std::filesystem::is_directory(data)) return false;  // SetPersistentDataPath said why
    std::string error;
    // The lock comes before the log file is set, so a second copy started on the same folder gives
    // up without touching the running copy's log.
    lock_ = DataFolderLock::Acquire(data, error);
    if (!lock_) {
        Debug::LogError(error);
        return false;
    }
    Debug::SetLogFile(data + "/log.txt");

    HarnessOptions h;
    h.dataDir = data;
    h.width = options.width;
    h.height = options.height;
    harness_ = std::make_unique<GameHarness>(std::move(h));
    engine::Engine& e = harness_->Engine();
    Time::SetTargetFrameRate(60);

    // A window draws with GL and plays through OpenAL; a headless run keeps the null renderer
    // and silence unless SDL_VIDEODRIVER=offscreen asks it to render.
    if (!options.headless || OffscreenRenderRequested()) {
        WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        w.fullscreen = StartsFullscreen(options.fullscreen);
        w.offscreen = options.headless;
        if (!AttachWindow(e, w, error)) {
            Debug::LogError((options.headless ? "render: " : "window: ") + error);
            // A headless run whose offscreen rendering fails logs the error and carries on; a
            // windowed run cannot start without its window.
            if (!options.headless) return false;
        }
        if (!options.headless) AudioModule::Of(e).UseDevice(true);
    }

    e.AddModule<QualityFollower>(e);

    ServicesAddress::override_ = options.services;
    ads::AdvertSettings::advertsOff = options.noAds;
    const auto& scenes = e.SceneList();
    // A scene named in the options wins and is not checked against the list; LoadNow's result
    // decides.
    std::string first = options.scene.empty() ? (scenes.empty() ? "" : scenes.front()) : options.scene;
    if (first.empty()) {
        Debug::LogError("no scene to start: " + Application::AssetsPath() + "/scenes/scenes.json lists none");
        return false;
    }
    return e.LoadNow(first);
}

// The harness goes first, so the folder stays locked while it shuts down. Resetting an empty
// pointer does nothing, so this may follow a failed Start.
void Session::Stop() {
    harness_.reset();
    lock_.reset();
}

}  // namespace app
