#pragma once
// Scripts of the headless runner: one command per line, '#' starts a comment.
//
//   wait SECONDS · frames N · touch down X Y [FINGER] · touch move X Y [FINGER] · touch up [FINGER]
//   key NAME · click OBJECT_PATH · pref set KEY VALUE · pref get KEY · scene load NAME
//   dump [OBJECT_PATH] · screenshot FILE · shoot OBJECT_PATH
//
// SECONDS is at most a day and N at most kMaxFrames (run_limits.h), so no line runs for ever.
// shoot plays one shot at the object the way a finger does and prints one JSON line (see
// shot_driver.h). X and Y are pixels from the top-left corner of the screen. Paths, names and
// values run to the end of the line, so they may hold spaces.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, Frames, TouchDown, TouchMove, TouchUp, Key, Click, PrefSet, PrefGet, SceneLoad, Dump,
                      Screenshot, Shoot };
    Kind kind;
    int line = 0;
    double number = 0;     // seconds or frame count
    float x = 0, y = 0;
    int finger = 0;
    std::string text;      // key name, path, scene name, file
    std::string value;     // pref value
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// Parses script text; on a malformed line returns nothing and names the line in error.
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error);
// Reads and parses a script file; a folder or an unreadable file is an error naming it.
std::optional<Script> LoadScript(const std::string& path, std::string& error);

}  // namespace app
