// The control path tests steer the services server with: faults per path, the clock, counts.

#include <gtest/gtest.h>

#include <string>

#include "local_server.h"

namespace {

using testing_support::LocalServer;

// Steers a local server through its control requests and checks the effect on ordinary ones. A
// fault belongs to one path and stays until it is set to none, hits are counted per path, and a
// control request that cannot be understood gets a 400 and leaves the server answering as before.
TEST(ServicesServerControl, AFaultAppliesToItsPathUntilSetBackToNone) {
    LocalServer server;
    server.WriteData("config/BaseData.json", "{}");
    server.SetFault("/config/BaseData.json", "error500");
    const auto failed = server.Fetch("GET", "/config/BaseData.json");
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.contentType, "text/html");
    // Another path still answers normally while the fault is set.
    EXPECT_EQ(server.Fetch("GET", "/ping").body, "pong");

    server.SetFault("/config/BaseData.json", "none");
    EXPECT_EQ(server.Fetch("GET", "/config/BaseData.json").body, "{}");
}

TEST(ServicesServerControl, FaultsAnswerAsNamed) {
    LocalServer server;
    // These paths have no content of their own, so the fault alone makes the answer. Fetch hands
    // back the 302 itself and does not follow it.
    server.SetFault("/a", "redirect_http");
    const auto redirect = server.Fetch("GET", "/a");
    EXPECT_EQ(redirect.status, 302);
    server.SetFault("/b", "wrong_content");
    const auto portal = server.Fetch("GET", "/b");
    EXPECT_EQ(portal.status, 200);
    EXPECT_EQ(portal.contentType, "text/html");
    server.SetFault("/c", "truncate");
    const auto cut = server.Fetch("GET", "/c");
    EXPECT_EQ(cut.status, 200);
    // The status is still 200, so a client can notice the cut only from the body.
    EXPECT_LT(cut.body.size(), 1000u);
    server.SetFault("/d", "oversize");
    // Chunked, so the raw body carries the chunk framing on top of the 16 MiB.
    EXPECT_GE(server.Fetch("GET", "/d").body.size(), 16u << 20);
}

TEST(ServicesServerControl, BadControlRequestsAreRefused) {
    LocalServer server;
    // An unknown fault, a missing fault, text that is not JSON, and JSON that is not an object.
    for (const char* body : {R"({"path": "/ping", "fault": "explode"})", R"({"path": "/ping"})", "not json", "[]"})
        EXPECT_EQ(server.Fetch("POST", "/control/fault", body).status, 400) << body;
    // The clock accepts only a text of the form 05-11-2020#13:07:09, so another date order, a
    // number, a missing time and a trailing letter are all refused.
    for (const char* body : {R"({"time": "2020-11-05 13:07:09"})", R"({"time": 5})", R"({})", R"({"time": "05-11-2020#13:07:09x"})"})
        EXPECT_EQ(server.Fetch("POST", "/control/clock", body).status, 400) << body;
    EXPECT_EQ(server.Fetch("GET", "/ping").body, "pong");
}

TEST(ServicesServerControl, HitsCountRequestsPerPath) {
    LocalServer server;
    EXPECT_EQ(server.Hits("/config/BaseData.json"), 0);
    // No such file was written, so these requests find nothing, yet they still count as hits.
    server.Fetch("GET", "/config/BaseData.json");
    server.Fetch("GET", "/config/BaseData.json");
    server.Fetch("GET", "/ping");
    EXPECT_EQ(server.Hits("/config/BaseData.json"), 2);
    EXPECT_EQ(server.Hits("/ping"), 1);
}

}  // namespace
