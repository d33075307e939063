#pragma once
// One game run without a window: every component type registered, the player's preference
// store in a data folder (a fresh temporary one unless given), an engine on the assets folder
// with its input, preference and audio modules, the random source seeded and the log captured
// as asked. Closing it resets every static of the game, so the next run starts as a fresh
// process does. The window, the runner, the level checker, the tests and the benchmarks all
// start the game through it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace app {

struct HarnessOptions {
    std::string assetsDir;  // empty: the application's assets folder
    std::string dataDir;    // empty: a temporary folder of its own, removed on close
    std::string tempName = "game";  // names the temporary folder
    std::optional<uint32_t> seed;   // the random source's seed, if it should be fixed
    bool quiet = false;             // keep log lines off standard error while it lives
    engine::Debug::Sink sink;       // receives every log line while the harness lives
    int width = 1280;
    int height = 800;
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Quits the game and starts it again on the same preference store file.
    void Restart();
    // Quits the game, empties its data folder and starts it again: a new install.
    void Reinstall();

    engine::Engine& Engine() { return *engine_; }
    engine::InputModule& Input() { return *input_; }
    engine::PreferenceStore& Store() { return *store_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    void Open();
    void Close();

    HarnessOptions options_;
    std::filesystem::path dataDir_;
    std::string previousDataPath_;
    bool ownsDataDir_ = false;
    engine::PreferenceStore* previousStore_ = nullptr;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    engine::InputModule* input_ = nullptr;
};

}  // namespace app
