#pragma once
// One run of the game: the engine with every module, the player's preference store and the
// first scene, set up the same way for the window and for headless runs.

#include <memory>
#include <string>

#include "app/game_harness.h"
#include "app/options.h"
#include "platform/app/application.h"

namespace app {

class Session {
public:
    // Sets up folders, log, preferences and modules; loads the first scene (or --scene).
    // False (after one error line) when the data folder cannot be had (not a folder, or
    // another copy of the game is using it) or there is no scene to start.
    bool Start(const Options& options);
    // Sends the quit hooks, commits the preference store and resets the game's statics.
    void Stop();

    engine::Engine& Engine() { return harness_->Engine(); }
    engine::InputModule& Input() { return harness_->Input(); }

private:
    std::unique_ptr<engine::DataFolderLock> lock_;
    std::unique_ptr<GameHarness> harness_;
};

// Where the packaged assets are: --assets, next to the executable, or the source tree's.
std::string FindAssetsDir(const Options& options, const char* argv0);

}  // namespace app
