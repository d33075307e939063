// The level checker: checks every level of an assets folder and prints one line per problem
// (exit 1), or one summary line per theme when all is well (exit 0).

#include <iostream>
#include <string_view>

#include "app/level_check/level_checker.h"
#include "app/options.h"
#include "app/session.h"

namespace {
constexpr const char* kUsage = "usage: level_check [--assets DIR]\n";
}

int main(int argc, char** argv) {
    app::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--assets" && i + 1 < argc) {
            options.assetsDir = argv[++i];
            continue;
        }
        std::cerr << "level_check: "
                  << (a == "--assets" ? "--assets needs a value" : "unknown option '" + std::string(a) + "'") << '\n'
                  << kUsage;
        return 2;
    }

    app::LevelCheckResult result = app::CheckLevels(app::FindAssetsDir(options, argv[0]));
    if (!result.Ok()) {
        for (const app::LevelProblem& p : result.problems) std::cout << p.ToString() << '\n';
        return 1;
    }
    for (const app::ThemeSummary& t : result.themes) std::cout << t.ToString() << '\n';
    return 0;
}
