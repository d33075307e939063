// What the client makes of a server that misbehaves, one fault of the services server at a time.

#include "net_fixture.h"

namespace {

struct FaultCase {
    const char* fault;
    bool ok;
    int status;
    const char* errorHas;  // part of the error, or of the body when ok
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.fault; }

class FaultTest : public NetTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, EndsAsExpected) {
    const FaultCase& c = GetParam();
    server.WriteData("config/BaseData.json", R"({"version": 3})");
    server.SetFault("/config/BaseData.json", c.fault);
    engine::HttpRequest request;
    request.url = server.Url("/config/BaseData.json");
    request.connectTimeoutSeconds = 1.0f;
    request.totalTimeoutSeconds = 1.0f;
    request.maxBytes = 1u << 20;
    const engine::HttpResponse r = Complete(request);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_EQ(r.status, c.status) << r.error;
    if (c.ok) {
        EXPECT_NE(r.body.find(c.errorHas), std::string::npos) << r.body;
    } else {
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        EXPECT_EQ(r.body, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(FaultCase{"none", true, 200, "version"},
                      FaultCase{"hang", false, 0, "timed out after 1 s"},
                      FaultCase{"trickle", false, 200, "timed out after 1 s"},
                      FaultCase{"error500", false, 500, "status 500"},
                      FaultCase{"truncate", false, 200, "body cut short"},
                      FaultCase{"redirect_http", false, 302, "redirect refused"},
                      FaultCase{"oversize", false, 200, "body larger than 1048576 bytes"},
                      // A captive portal's page passes at the HTTP level: those who read the
                      // body check that it is the JSON they asked for.
                      FaultCase{"wrong_content", true, 200, "<html>"}),
    [](const ::testing::TestParamInfo<FaultCase>& c) { return std::string(c.param.fault); });

}  // namespace
