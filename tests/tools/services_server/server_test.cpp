// The services server's command line and its routes, over plain sockets.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "local_server.h"

namespace {

using testing_support::LocalServer;
using testing_support::RunServerBinary;

// Runs the server program for its command line, and a live local server for its routes. Each route
// test starts its own server, writes any files it needs into that server's data folder, and
// compares the replies over HTTP. Bad options end the program with code 2 and nothing on standard
// output, while a running server ends with code 0 when stopped, even if a request is still open.
TEST(ServicesServerCommandLine, HelpDescribesPortAndData) {
    const auto run = RunServerBinary({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("--port N"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--data DIR"), std::string::npos) << run.out;
}

TEST(ServicesServerCommandLine, BadOptionsExitWithoutServing) {
    // Covers a port that is not a number, one above the highest possible 65535, two options
    // without their value, and an unknown option.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--port", "http"}, {"--port", "70000"}, {"--port"}, {"--data"}, {"--verbose"}}) {
        const auto run = RunServerBinary(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
    }
}

TEST(ServicesServer, StopsCleanlyOnSigtermEvenWithARequestHanging) {
    LocalServer server;
    server.SetFault("/ping", "hang");
    // The request hangs, so it needs a thread of its own. The loop below waits until the server
    // has counted it, which makes sure that Stop meets an open request and not an idle server.
    std::thread client([&] { server.Fetch("GET", "/ping"); });
    while (server.Hits("/ping") < 1) std::this_thread::yield();
    EXPECT_EQ(server.Stop(), 0);
    // Returns only once the hanging request has been let go, so a server that left it open would
    // block the test here.
    client.join();
}

TEST(ServicesServer, ServesTheConfigFilesAsJson) {
    LocalServer server;
    server.WriteData("config/CommonData.json", R"({"common": true})");
    const auto common = server.Fetch("GET", "/config/CommonData.json");
    EXPECT_EQ(common.status, 200);
    EXPECT_EQ(common.contentType, "application/json");
    EXPECT_EQ(common.body, R"({"common": true})");
    // BaseData.json is a name the server knows but has not been given here, and Other.json has no
    // file either; both answer 404.
    EXPECT_EQ(server.Fetch("GET", "/config/BaseData.json").status, 404);
    EXPECT_EQ(server.Fetch("GET", "/config/Other.json").status, 404);
    EXPECT_EQ(server.Fetch("GET", "/ping").body, "pong");
}

TEST(ServicesServer, DocumentsNameTheServersOwnAddressWhereTheyAskForIt) {
    LocalServer server;
    // The second value has two placeholders side by side, so replacing just the first one in a
    // text would fail.
    server.WriteData("config/CommonData.json", R"({"a": "{{server}}/pictures/x.jpg", "b": "{{server}}{{server}}"})");
    const std::string self = server.Url("");
    EXPECT_EQ(server.Fetch("GET", "/config/CommonData.json").body,
              R"({"a": ")" + self + R"(/pictures/x.jpg", "b": ")" + self + self + R"("})");
}

TEST(ServicesServer, ServesPicturesButNothingOutsideTheirFolder) {
    LocalServer server;
    // Each file holds a text of its own, so a reply shows which file it came from.
    server.WriteData("pictures/gun_1.png", "PNG");
    server.WriteData("config/BaseData.json", "secret");
    server.WriteData("pictures/sub/x.png", "nested");
    const auto picture = server.Fetch("GET", "/pictures/gun_1.png");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_EQ(picture.body, "PNG");
    // Tries to leave the folder with plain dots, with encoded slashes and with everything encoded,
    // then a subfolder, the parent alone, an encoded space, an empty name and an encoded zero byte
    // after a real name. That last one must not be cut back to gun_1.png and served.
    for (const char* path : {"/pictures/../config/BaseData.json", "/pictures/..%2Fconfig%2FBaseData.json",
                             "/pictures/%2e%2e%2fconfig%2fBaseData.json", "/pictures/sub/x.png", "/pictures/..",
                             "/pictures/a%20b.png", "/pictures/", "/pictures/gun_1.png%00"}) {
        const auto r = server.Fetch("GET", path);
        EXPECT_NE(r.status, 200) << path;
        // The body is checked as well as the status, since an error reply could still carry a
        // file's text.
        EXPECT_EQ(r.body.find("secret"), std::string::npos) << path;
        EXPECT_EQ(r.body.find("nested"), std::string::npos) << path;
    }
}

TEST(ServicesServer, TellsTheTimeInBothFormats) {
    LocalServer server;
    server.SetClock("05-11-2020#13:07:09");
    EXPECT_EQ(server.Fetch("GET", "/time.php").body, "05-11-2020#13:07:09");
    // The same moment as above, with a slash in place of the # between date and time.
    EXPECT_EQ(server.Fetch("GET", "/dailytime.php").body, "05-11-2020/13:07:09");

    // Without a set time the server goes back to a running clock, so only the shape can be
    // matched. The last check makes sure the fixed time is no longer told.
    server.SetClock(std::nullopt);
    EXPECT_TRUE(std::regex_match(server.Fetch("GET", "/time.php").body, std::regex(R"(\d\d-\d\d-\d{4}#\d\d:\d\d:\d\d)")));
    EXPECT_TRUE(std::regex_match(server.Fetch("GET", "/dailytime.php").body, std::regex(R"(\d\d-\d\d-\d{4}/\d\d:\d\d:\d\d)")));
    EXPECT_NE(server.Fetch("GET", "/time.php").body, "05-11-2020#13:07:09");
}

TEST(ServicesServer, CountsInstallsPerGameAndLogsEach) {
    LocalServer server;
    for (const char* id : {"sniper2", "sniper2", "zombie"}) {
        const auto r = server.Fetch("GET", std::string("/gamedownload/installcount.php?gamesid=") + id);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "ok");
    }
    // Each game has its own count, and one never seen answers 0, not an error.
    EXPECT_EQ(server.Fetch("GET", "/control/installs?gamesid=sniper2").body, "2");
    EXPECT_EQ(server.Fetch("GET", "/control/installs?gamesid=zombie").body, "1");
    EXPECT_EQ(server.Fetch("GET", "/control/installs?gamesid=other").body, "0");
    // No id, or one that would write a line of its own into the log.
    EXPECT_EQ(server.Fetch("GET", "/gamedownload/installcount.php").status, 400);
    // The %0A decodes to a line feed, which would split one log entry in two.
    EXPECT_EQ(server.Fetch("GET", "/gamedownload/installcount.php?gamesid=a%0Afake").status, 400);

    std::ifstream log(server.DataDir() / "installs.log");
    std::stringstream lines;
    lines << log.rdbuf();
    // An exact match shows one line per install in order of arrival, and that neither refused
    // request left a trace.
    EXPECT_EQ(lines.str(), "sniper2\nsniper2\nzombie\n");
}

}  // namespace
