// An engine that goes with requests unfinished cancels them: no callback, no wait for them.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "local_server.h"
#include "platform/core/core.h"
#include "platform/net/net.h"

namespace {

TEST(HttpShutdown, AnEngineDestroyedWithRequestsPendingNeverCallsBack) {
    testing_support::LocalServer server;
    server.SetFault("/config/BaseData.json", "hang");
    auto engine = std::make_unique<engine::Engine>();
    int calls = 0;
    // Far longer than the test's own limit: only a cancel lets the engine go in time.
    engine::HttpRequest hung;
    hung.url = server.Url("/config/BaseData.json");
    hung.totalTimeoutSeconds = 600.0f;
    engine::Http::Send(hung, [&](const engine::HttpResponse&) { ++calls; });
    engine::Http::Get(server.Url("/ping"), [&](const engine::HttpResponse&) { ++calls; });

    // Both on the server: the ping answered and waiting for a frame, the other hanging.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((server.Hits("/config/BaseData.json") < 1 || server.Hits("/ping") < 1) && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.Hits("/config/BaseData.json"), 1);
    engine::Http::Get("garbage", [&](const engine::HttpResponse&) { ++calls; });

    engine.reset();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine::Http::Pending(), 0);
}

}  // namespace
