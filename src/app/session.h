#pragma once
// One run of the game: the engine with every module, the player's preference store and the
// first scene, set up the same way for the window and for headless runs.

#include <memory>
#include <string>

#include "app/game_harness.h"
#include "app/options.h"

namespace app {

class Session {
public:
    // Sets up folders, log, preferences and modules; loads the first scene (or --scene).
    // False (after one error line) when there is no scene to start.
    bool Start(const Options& options);
    // Sends the quit hooks, commits the preference store and resets the game's statics.
    void Stop();

    engine::Engine& Engine() { return harness_->Engine(); }
    engine::InputModule& Input() { return harness_->Input(); }

private:
    std::unique_ptr<GameHarness> harness_;
};

// Where the packaged assets are: --assets, next to the executable, or the source tree's.
std::string FindAssetsDir(const Options& options, const char* argv0);

}  // namespace app
