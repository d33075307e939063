#pragma once
// Command-line options of the game executable.

#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string scene;           // empty: the first scene of the list
    // The bounds are run_limits.h's: dt from 0.0001 to 1 s, frames up to kMaxFrames, seconds up
    // to a day and to kMaxFrames frames at dt.
    float dt = 1.0f / 60.0f;     // fixed frame time of headless runs
    std::optional<long> frames;  // stop after this many frames
    std::optional<float> seconds;
    std::string script;
    int width = 1280;
    int height = 800;
    std::string dataDir;         // empty: the player's data folder
    std::string assetsDir;       // empty: the packaged assets
    bool fullscreen = false;
    bool frameTimes = false;     // print each frame's step time summary at the end
    std::optional<int> level;    // start this level as the level picker does
    std::string services;        // the services server's address; empty: the build's setting
    bool noAds = false;          // the developer's "adverts off": every advert load fails as no fill
    bool help = false;
};

// Parses argv; on a bad option returns nothing and writes the reason, one line naming the
// option, to error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace app
