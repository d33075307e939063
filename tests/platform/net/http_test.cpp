// Requests that succeed, through a real engine to the services server.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "net_fixture.h"

namespace {

// Binary mode keeps the bytes as they are on disk, so the result can be compared exactly with a
// response body. A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(NetTest, GetGivesTheBodyOfAnOkStatus) {
    const engine::HttpResponse r = Get("/ping");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "pong");
    EXPECT_EQ(r.error, "");
    // The count is back to zero by the time Complete returns, since the callback has run.
    EXPECT_EQ(engine::Http::Pending(), 0);
}

TEST_F(NetTest, PostSendsItsBodyAndContentType) {
    engine::HttpRequest request;
    request.url = server.Url("/echo");
    request.method = "POST";
    request.body = R"({"level": 17, "stars": 3})";
    const engine::HttpResponse r = Complete(request);
    EXPECT_TRUE(r.ok) << r.error;
    // /echo answers with what it was sent, so equality shows the body arriving unchanged.
    EXPECT_EQ(r.body, request.body);
}

TEST_F(NetTest, AMissingFileIsAFailureWithItsStatusAndNoBody) {
    const engine::HttpResponse r = Get("/config/CommonData.json");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.error, "status 404");
    EXPECT_EQ(r.body, "");
}

TEST_F(NetTest, RedirectsOnTheServerAreFollowedUpToTheLimit) {
    engine::HttpRequest request;
    request.maxRedirects = 3;
    // Exactly as many redirects as the limit allows, so this one still arrives.
    request.url = server.Url("/redirect/3");
    const engine::HttpResponse followed = Complete(request);
    EXPECT_TRUE(followed.ok) << followed.error;
    EXPECT_EQ(followed.body, "arrived");

    request.url = server.Url("/redirect/4");
    const engine::HttpResponse tooMany = Complete(request);
    EXPECT_FALSE(tooMany.ok);
    // Past the limit the response carries the status of the redirect that was not followed.
    EXPECT_EQ(tooMany.status, 302);
    EXPECT_EQ(tooMany.error, "more than 3 redirects");
    // The one hit belongs to the first chain; the second gave up before reaching the end.
    EXPECT_EQ(server.Hits("/redirect/0"), 1);
}

TEST_F(NetTest, ADownloadAppearsOnlyWhenWhole) {
    server.WriteData("config/BaseData.json", R"({"version": 3})");
    const auto folder = server.DataDir() / "downloads";
    std::filesystem::create_directories(folder);

    engine::HttpRequest good;
    good.url = server.Url("/config/BaseData.json");
    good.downloadPath = (folder / "BaseData.json").string();
    const engine::HttpResponse r = Complete(good);
    EXPECT_TRUE(r.ok) << r.error;
    // With a download path the content goes to the file and the body stays empty.
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(ReadFile(folder / "BaseData.json"), R"({"version": 3})");

    // A missing file and a body cut short both leave nothing behind, not even the part file.
    server.SetFault("/config/BaseData.json", "truncate");
    // The first path was never written to the server, the second now carries the fault set above.
    for (const char* path : {"/config/CommonData.json", "/config/BaseData.json"}) {
        engine::HttpRequest bad;
        bad.url = server.Url(path);
        bad.downloadPath = (folder / "failed.json").string();
        EXPECT_FALSE(Complete(bad).ok) << path;
    }
    engine::HttpRequest nowhere;
    nowhere.url = server.Url("/ping");
    // The subfolder "missing" is never created, so the failure comes from opening the target and
    // not from the server.
    nowhere.downloadPath = (folder / "missing" / "ping.txt").string();
    const engine::HttpResponse unwritable = Complete(nowhere);
    EXPECT_FALSE(unwritable.ok);
    EXPECT_EQ(unwritable.error, "cannot write " + nowhere.downloadPath);

    std::vector<std::string> left;
    // Listing the whole folder catches a leftover under whatever name, and shows that the earlier
    // good download survived the failures.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"BaseData.json"});
}

TEST_F(NetTest, CompletionsRunOnTheMainThreadDuringAFrame) {
    const auto mainThread = std::this_thread::get_id();
    // Set by the predicate below, which StepUntil calls before its first step. A callback run from
    // inside Get itself would still see false.
    bool inFrame = false;
    std::optional<std::thread::id> calledOn;
    bool calledInFrame = false;
    engine::Http::Get(server.Url("/ping"), [&](const engine::HttpResponse&) {
        calledOn = std::this_thread::get_id();
        calledInFrame = inFrame;
    });
    // No frame has run yet, so the request counts as pending even if its answer is already in.
    EXPECT_EQ(engine::Http::Pending(), 1);
    StepUntil([&] {
        inFrame = true;
        return calledOn.has_value();
    });
    ASSERT_TRUE(calledOn.has_value());
    EXPECT_EQ(*calledOn, mainThread);
    EXPECT_TRUE(calledInFrame);
    EXPECT_EQ(engine::Http::Pending(), 0);
}

TEST_F(NetTest, CompletionsComeInTheOrderRequestsFinish) {
    server.SetFault("/config/BaseData.json", "trickle");
    std::vector<std::string> order;
    engine::HttpRequest slow;
    slow.url = server.Url("/config/BaseData.json");
    // Bounds how long the trickled answer can hold up the test.
    slow.totalTimeoutSeconds = 1.0f;
    engine::Http::Send(slow, [&](const engine::HttpResponse&) { order.push_back("slow"); });
    engine::Http::Get(server.Url("/ping"), [&](const engine::HttpResponse&) { order.push_back("ping"); });
    StepUntil([] { return engine::Http::Pending() == 0; });
    EXPECT_EQ(order, (std::vector<std::string>{"ping", "slow"}));
}

TEST_F(NetTest, ManyRequestsEachCompleteOnce) {
    // A success adds 1 and a failure 100, so exactly 1 means one good completion; 2 would be a
    // repeated callback.
    std::vector<int> calls(8, 0);
    for (size_t i = 0; i < calls.size(); ++i)
        engine::Http::Get(server.Url("/ping"), [&calls, i](const engine::HttpResponse& r) { calls[i] += r.ok ? 1 : 100; });
    StepUntil([] { return engine::Http::Pending() == 0; });
    // Extra frames after the last completion give a repeated callback the chance to show.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, std::vector<int>(8, 1));
    EXPECT_EQ(server.Hits("/ping"), 8);
}

}  // namespace
