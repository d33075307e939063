// The server's analytics route: a batch stored whole in its SQLite table, anything that is not
// a batch refused with nothing stored, texts kept as sent (never read as SQL).

#include <gtest/gtest.h>

#include <string>

#include "analytics_table.h"
#include "local_server.h"

namespace {

using testing_support::LocalServer;

// Posts batches to a running local server, then reads its database file directly, so the checks
// rest on what was stored and not just on the reply. A good batch gives one row per event, each
// carrying the game's name, while a batch with any fault tested here gives a 400 and no rows.
TEST(AnalyticsRoute, StoresABatchWholeWithItsTextsAsSent) {
    LocalServer server;
    const auto reply = server.Fetch("POST", "/analytics/batch", R"({"game": "com.example.game", "events": [
        {"time": "2024-05-01T12:00:00.000Z", "sink": "general", "event": "Game_Page", "parameters": {"level_no": 3}},
        {"time": "2024-05-01T12:00:01.000Z", "sink": "general", "event": "x'); DROP TABLE analytics_events; --",
         "parameters": {}}]})");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok");
    const auto rows = testing_support::StoredAnalytics(server.DataDir() / "analytics.db");
    // Stops here on a wrong count, since the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].game, "com.example.game");
    EXPECT_EQ(rows[0].event, "Game_Page");
    // The parameters are stored as compact JSON, so the space after the colon in the request is
    // gone.
    EXPECT_EQ(rows[0].parameters, R"({"level_no":3})");
    EXPECT_EQ(rows[1].event, "x'); DROP TABLE analytics_events; --");
}

TEST(AnalyticsRoute, RefusesWhatIsNotABatchAndStoresNoneOfIt) {
    LocalServer server;
    const std::string good = R"({"time": "t", "sink": "general", "event": "Menu_Page", "parameters": {}})";
    // The bodies fail in turn on syntax, a missing game, a game name that is a path, events that
    // are not a list, a bad event after a good one, and an event name of 300 characters. The mixed
    // batch matters most: its good event must not be stored either.
    for (const std::string& body : {std::string("not json"), std::string(R"({"events": []})"),
                                    std::string(R"({"game": "../etc", "events": []})"),
                                    std::string(R"({"game": "g", "events": {}})"),
                                    R"({"game": "g", "events": [)" + good + R"(, {"event": 3}]})",
                                    R"({"game": "g", "events": [{"time": "t", "sink": "s", "event": ")" +
                                        std::string(300, 'x') + R"(", "parameters": {}}]})"}) {
        SCOPED_TRACE(body.substr(0, 60));
        EXPECT_EQ(server.Fetch("POST", "/analytics/batch", body).status, 400);
    }
    // Checked once after all the bodies, so a row left by any of them fails the test.
    EXPECT_TRUE(testing_support::StoredAnalytics(server.DataDir() / "analytics.db").empty());
}

}  // namespace
