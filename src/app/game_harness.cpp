/*
 * Builds and tears down one run of the game around a data folder. The constructor sets the
 * process-wide state (data path, log, random seed) once and calls Open, which makes the store,
 * then the engine and its modules. Restart and Reinstall repeat only Close and Open, so the seed
 * is not set again. The destructor closes the run and puts back the previous store and data path.
 */
#include "app/game_harness.h"

#include <unistd.h>

#include <atomic>

#include "app/game_state.h"
#include "app/type_registration.h"
#include "platform/app/application.h"
#include "platform/audio/audio.h"

namespace app {

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        // The process id separates processes and the counter separates harnesses within one
        // process, so several can live at once.
        static std::atomic<int> serial{0};
        dataDir_ = std::filesystem::temp_directory_path() /
                   (options_.tempName + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // An earlier process with the same id may have left a folder behind.
        std::filesystem::remove_all(dataDir_);
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    std::filesystem::create_directories(dataDir_);
    // Caches and saves of a harness's own folder stay out of the player's data folder.
    previousDataPath_ = engine::Application::PersistentDataPath();
    if (ownsDataDir_) engine::Application::SetPersistentDataPath(dataDir_.string());
    if (options_.assetsDir.empty()) options_.assetsDir = engine::Application::AssetsPath();
    RegisterAllTypes();
    if (options_.quiet) engine::Debug::SetQuiet(true);
    if (options_.sink) engine::Debug::SetSink(options_.sink);
    if (options_.seed) engine::Random::InitState(*options_.seed);
    // Remembered before Open makes this harness's store the current one.
    previousStore_ = engine::PreferenceStore::Current();
    Open();
}

GameHarness::~GameHarness() {
    Close();
    // This has to follow Close, which leaves no store current.
    engine::PreferenceStore::SetCurrent(previousStore_);
    if (ownsDataDir_) engine::Application::SetPersistentDataPath(previousDataPath_);
    if (options_.sink) engine::Debug::SetSink(nullptr);
    if (options_.quiet) engine::Debug::SetQuiet(false);
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void GameHarness::Open() {
    store_ = std::make_unique<engine::PreferenceStore>((dataDir_ / "prefs.db").string());
    engine::PreferenceStore::SetCurrent(store_.get());
    engine_ = std::make_unique<engine::Engine>(options_.assetsDir);
    input_ = &engine_->AddModule<engine::InputModule>();
    input_->SetSize(options_.width, options_.height);
    engine_->AddModule<engine::PreferenceModule>(*store_);
    // The clip library is read on the engine's first use of audio; a one-shot by name looks
    // its clip up before that, so start the audio here.
    engine::AudioModule::Of(*engine_);
}

void GameHarness::Close() {
    // The order matters: the game quits while its store is still current, so values written on the
    // way out are in the commit. The engine goes before the store that its preference module was
    // given, and the statics are reset last, when destructors can no longer change them.
    if (engine_) engine_->Quit();
    if (store_) store_->Commit();
    engine_.reset();
    input_ = nullptr;
    engine::PreferenceStore::SetCurrent(nullptr);
    store_.reset();
    ResetGameState();
}

void GameHarness::Restart() {
    Close();
    Open();
}

void GameHarness::Reinstall() {
    Close();
    // Close has already released the preference database, so its file can be deleted and made anew
    // by Open. The folder itself stays.
    for (const auto& e : std::filesystem::directory_iterator(dataDir_)) std::filesystem::remove_all(e.path());
    Open();
}

}  // namespace app
