// The game executable: a window by default, or a headless run with --headless.

#include <iostream>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"
#include "app/window_main.h"
#include "platform/app/application.h"
#include "platform/core/core.h"

namespace {
// Exits with 2 for a script that does not load, 1 when the session or level does not start, and
// otherwise with the runner's own code.
int RunHeadless(const app::Options& options) {
    std::optional<app::Script> script;
    if (!options.script.empty()) {
        std::string error;
        script = app::LoadScript(options.script, error);
        if (!script) {
            std::cerr << error << '\n';
            return 2;
        }
    }
    // The script is loaded before this, so a bad one returns with no session to stop.
    app::Session session;
    if (!session.Start(options)) return 1;
    // Tests whether a level was given, not its value, so level 0 is started too.
    if (options.level && !app::StartLevel(session, options, *options.level)) {
        session.Stop();
        return 1;
    }
    app::HeadlessRunner runner(session, options, std::cout);
    int code = runner.Run(script ? &*script : nullptr);
    session.Stop();
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, error);
    // The whole command line is parsed before help is looked at, so --help beside an unknown
    // option still exits with 2.
    if (!options) {
        std::cerr << "steadyaim: " << error << " (--help lists the options)\n";
        return 2;
    }
    if (options->help) {
        std::cout << app::UsageText();
        return 0;
    }
    engine::Application::SetAssetsPath(app::FindAssetsDir(*options, argv[0]));
    if (options->headless) return RunHeadless(*options);
    return app::RunWindowed(*options);
}
