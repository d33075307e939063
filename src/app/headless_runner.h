#pragma once
// Runs the game without a window: a fixed frame time stepped as fast as the machine allows,
// input from a script, state printed as JSON lines on standard output.

#include <ostream>

#include "app/frame_times.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"
#include "platform/input/input.h"

namespace app {

class HeadlessRunner {
public:
    HeadlessRunner(Session& session, const Options& options, std::ostream& out);
    // Plays the script (if any), then steps on to --frames or --seconds. Returns the exit code.
    int Run(const Script* script);

private:
    void Step(long frames);
    void Execute(const ScriptCommand& c);
    void Dump(const std::string& path);
    void Screenshot(const std::string& path);
    void PrefSet(const std::string& key, const std::string& value);
    void PrefGet(const std::string& key);
    void Click(const std::string& path);
    void Shoot(const std::string& path);

    Session& session_;
    const Options& options_;
    std::ostream& out_;
    engine::ScriptedInput input_;  // remembers where each finger is
    FrameTimes times_;
};

}  // namespace app
