#pragma once
// One run of the game: the engine with every module, the player's preference store and the
// first scene, set up the same way for the window and for headless runs.

#include <memory>
#include <string>

#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace app {

class Session {
public:
    // Sets up folders, log, preferences and modules; loads the first scene (or --scene).
    // False (after one error line) when there is no scene to start.
    bool Start(const Options& options);
    // Commits the preference store and sends the quit hooks.
    void Stop();

    engine::Engine& Engine() { return *engine_; }
    engine::InputModule& Input() { return *input_; }

private:
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::unique_ptr<engine::Engine> engine_;
    engine::InputModule* input_ = nullptr;
};

// Where the packaged assets are: --assets, next to the executable, or the source tree's.
std::string FindAssetsDir(const Options& options, const char* argv0);

}  // namespace app
