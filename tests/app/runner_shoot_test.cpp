// The runner's `shoot` command through a whole headless session on the game tests' theme.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/script.h"
#include "app/session.h"
#include "app/window_main.h"
#include "platform/app/application.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

using namespace engine;

namespace {

// The runner's command, through a whole headless session on the test theme; an earlier run
// may have left its shot counter in the data folder.
std::string RunShots(const std::filesystem::path& dataDir, int shotsLeftBehind) {
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    if (shotsLeftBehind > 0) {
        app::Session earlier;
        EXPECT_TRUE(earlier.Start(options));
        PlayerPrefs::SetInt("NofBulletsHiTTotally", shotsLeftBehind);
        earlier.Stop();
    }
    std::string error;
    // A returning player: the first-time instruction would keep the finger from starting a shot.
    auto script =
        app::ParseScript("pref set Isfirsttime 0\nshoot Targets/Plank\nshoot Targets/Nowhere\n", "shots", error);
    EXPECT_TRUE(script) << error;
    if (!script) return "";
    app::Session session;
    EXPECT_TRUE(session.Start(options));
    EXPECT_TRUE(app::StartLevel(session, options, 0));
    std::ostringstream lines;
    app::HeadlessRunner(session, options, lines).Run(&*script);
    session.Stop();
    return lines.str();
}

TEST(RunnerShoot, PrintsOneLinePerShotOnTheTestTheme) {
    struct Case {
        const char* what;
        int shotsLeftBehind;
    };
    const Case cases[] = {{"a fresh data folder", 0}, {"a data folder an earlier run left 500 shots in", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dataDir = std::filesystem::temp_directory_path() / ("shoot_runner_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Application::SetAssetsPath(GAME_TEST_ASSETS);
        Debug::SetQuiet(true);
        std::string out = RunShots(dataDir, c.shotsLeftBehind);
        Debug::SetLogFile("");
        Debug::SetQuiet(false);
        std::filesystem::remove_all(dataDir);

        std::istringstream in(out);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        EXPECT_EQ(first.rfind("{\"shoot\":\"Targets/Plank\",\"aimed\":true,\"frames\":", 0), 0u) << out;
        EXPECT_NE(first.find("\"fired\":true}"), std::string::npos) << out;
        EXPECT_EQ(second.rfind("{\"shoot\":\"Targets/Nowhere\",\"aimed\":false,", 0), 0u) << out;
    }
}

}  // namespace
