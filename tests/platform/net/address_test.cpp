// Which addresses requests may go to, and how a refused one completes.

#include <string>
#include <vector>

#include "net_fixture.h"

namespace {

TEST(HttpAddress, HttpsAnywhereAndHttpOnlyToLoopback) {
    for (const char* url : {"https://example.com/config/BaseData.json", "https://203.0.113.5:8443/x",
                            "http://127.0.0.1:8080/ping", "http://[::1]:9/ping", "http://localhost/ping",
                            "http://LocalHost:80/"}) {
        std::string why = "unset";
        EXPECT_TRUE(engine::Http::AddressAllowed(url, &why)) << url << ": " << why;
    }
}

const std::vector<const char*> kRefused = {
    "http://example.com/config/BaseData.json",
    "ftp://127.0.0.1/file",
    "file:///etc/passwd",
    "http://127.0.0.1.evil.com/",
    "http://localhost@evil.com/",
    "http://localhost.evil.com/",
    "http://10.0.0.1/",
    "garbage",
    "",
    "https//example.com",
};

TEST(HttpAddress, EverythingElseIsRefusedWithAReason) {
    for (const char* url : kRefused) {
        std::string why;
        EXPECT_FALSE(engine::Http::AddressAllowed(url, &why)) << url;
        EXPECT_NE(why, "") << url;
    }
}

// Get does not call back from inside itself, even when the answer is already known. A refusal
// counts as pending until the next step, then arrives in sending order with status 0 and the same
// reason that AddressAllowed gives.
TEST(HttpAddress, RefusedRequestsCompleteNotOkOnTheNextFrame) {
    engine::Engine engine;
    std::vector<engine::HttpResponse> responses;
    for (const char* url : kRefused)
        engine::Http::Get(url, [&](const engine::HttpResponse& r) { responses.push_back(r); });
    EXPECT_TRUE(responses.empty());
    EXPECT_EQ(engine::Http::Pending(), static_cast<int>(kRefused.size()));

    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(responses.size(), kRefused.size());
    for (size_t i = 0; i < kRefused.size(); ++i) {
        std::string why;
        engine::Http::AddressAllowed(kRefused[i], &why);
        EXPECT_FALSE(responses[i].ok) << kRefused[i];
        EXPECT_EQ(responses[i].status, 0) << kRefused[i];
        EXPECT_EQ(responses[i].error, why) << kRefused[i];
    }
    EXPECT_EQ(engine::Http::Pending(), 0);
}

// A callback may send again. The new refusal waits a frame, so a callback that always retries runs
// once per step instead of looping inside one.
TEST(HttpAddress, ARefusalSentDuringAFrameWaitsForTheNext) {
    engine::Engine engine;
    int first = 0;
    int second = 0;
    engine::Http::Get("garbage", [&](const engine::HttpResponse&) {
        ++first;
        engine::Http::Get("garbage", [&](const engine::HttpResponse&) { ++second; });
    });
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
