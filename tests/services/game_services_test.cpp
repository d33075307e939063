// The game services against the local services server: signing in and out, leaderboards with
// their ranks, achievements that unlock once, and what happens offline.

#include <optional>
#include <string>
#include <vector>

#include "game_services_fixture.h"
#include "platform/prefs/prefs.h"

using namespace engine;
using services_test::GameServicesTest;
using SignInType = GameServicesHandler::SignInType;

namespace {

using GameServices = GameServicesTest;

// The callback writes into locals by reference, so Settle has to bring the answer before this
// returns. A failed load is reported with EXPECT, since ASSERT cannot be used in a function that
// returns a value, and the caller still gets a page.
LeaderboardPage Board(GameServicesTest& t, const std::string& id) {
    LeaderboardPage page;
    bool ok = false;
    t.Client().LoadLeaderboard(id, [&](bool success, LeaderboardPage p) {
        ok = success;
        page = std::move(p);
    });
    t.Settle();
    EXPECT_TRUE(ok) << id;
    return page;
}

// The success flag is ignored, so callers must check that the achievement they want is in the
// list.
std::vector<AchievementState> Achievements(GameServicesTest& t) {
    std::vector<AchievementState> out;
    t.Client().LoadAchievements([&](bool, std::vector<AchievementState> a) { out = std::move(a); });
    t.Settle();
    return out;
}

// A player signed in straight through the server; its session.
std::string ServerSession(const testing_support::LocalServer& server, const std::string& player) {
    // The player is pasted into the JSON as it is, so a quote or backslash in it would break the
    // body.
    const auto reply = server.Fetch("POST", "/games/signin", R"({"player": ")" + player + R"("})");
    // The searched text is 11 characters long, so the session starts at + 11; its 32 characters
    // are taken. A reply without a session gives an empty string.
    const auto at = reply.body.find("\"session\":\"");
    return at == std::string::npos ? std::string() : reply.body.substr(at + 11, 32);
}

// rest is one or more key and value pairs without braces. It must not be empty, or the comma
// before it would make the body invalid JSON.
std::string Signed(const std::string& player, const std::string& session, const std::string& rest) {
    return R"({"player": ")" + player + R"(", "session": ")" + session + R"(", )" + rest + "}";
}

// Signs the player in anew on each call, which ends any earlier session of that player. The reply
// is not checked, so a refused score would only show as a row missing from the board.
void OtherPlayerScores(const testing_support::LocalServer& server, const std::string& player, int score) {
    server.Fetch("POST", "/games/score",
                 Signed(player, ServerSession(server, player), R"("board": "stars", "score": )" + std::to_string(score)));
}

// The button works as a switch: it signs out when signed in and signs in otherwise. The start and
// the second press sign in, the first and third sign out, which gives the two hits on each route
// below.
TEST_F(GameServices, GoogleSignInSignsOutWhenSignedInAndSignsInAgainWhenPressedAgain) {
    plugin->GoogleSignInOnStart();
    Settle();
    ASSERT_TRUE(services->isSignIn);
    EXPECT_TRUE(Logged("game services: sign-in done"));
    for (bool expected : {false, true, false}) {
        plugin->GoogleSignIn();
        Settle();
        EXPECT_EQ(services->isSignIn, expected);
        // The handler's flag and the client's own state have to change together.
        EXPECT_EQ(Client().Authenticated(), expected);
    }
    EXPECT_EQ(server.Hits("/games/signin"), 2);
    EXPECT_EQ(server.Hits("/games/signout"), 2);
    EXPECT_TRUE(Twin()->ToastsShown().empty()) << "the silent sign-in shows nothing";
    expectedErrors = errors.size();  // "Authentication::::True..." lines, one per sign-in
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.rfind("Authentication::::True", 0) == 0; }),
              2);
}

// Rows come best first: 40, 25, 10. The player is therefore at index 1, which is rank 2, because
// ranks start at 1.
TEST_F(GameServices, ScoresKeepTheBestAndTheBoardRanksThePlayerAmongOthers) {
    OtherPlayerScores(server, "rival1", 40);
    OtherPlayerScores(server, "rival2", 10);
    SignIn();
    for (int score : {25, 12}) plugin->PushScoreToLeaderboard("stars", score);
    Settle();
    const LeaderboardPage page = Board(*this, "stars");
    ASSERT_EQ(page.rows.size(), 3u);
    EXPECT_EQ(page.rows[1].score, 25) << "the lower later score does not replace the best";
    EXPECT_EQ(page.rows[1].rank, 2);
    EXPECT_TRUE(page.rows[1].isPlayer);
    EXPECT_FALSE(page.rows[0].isPlayer);
    // The player's own standing also comes apart from the rows and has to agree with them.
    ASSERT_TRUE(page.self.has_value());
    EXPECT_EQ(page.self->rank, 2);
    // A successful sign-in also writes an error line, so the lines logged so far are accepted as
    // they are.
    expectedErrors = errors.size();
}

// Each call signs in first and then raises the event of its own screen. Both counts are read after
// both calls, so a call that raised the other screen's event would push one of them to 2 and leave
// the other at 0.
TEST_F(GameServices, ShowingTheScreensSignsInAgainAndAsksTheOverlays) {
    int leaderboards = 0, achievements = 0;
    GameServicesClient::LeaderboardsScreen.Add([&] { ++leaderboards; });
    GameServicesClient::AchievementsScreen.Add([&] { ++achievements; });
    plugin->ShowLeaderboard();
    Settle();
    plugin->ShowAcheivments();
    Settle();
    EXPECT_EQ(leaderboards, 1);
    EXPECT_EQ(achievements, 1);
    EXPECT_EQ(server.Hits("/games/signin"), 2) << "every screen signs in again";
    expectedErrors = errors.size();
}

TEST_F(GameServices, AFailedSignInOpensNoScreen) {
    int screens = 0;
    GameServicesClient::LeaderboardsScreen.Add([&] { ++screens; });
    // Has to be set before the screen is asked for, since showing it is what sends the sign-in.
    server.SetFault("/games/signin", "error500");
    plugin->ShowLeaderboard();
    Settle();
    EXPECT_EQ(screens, 0);
    EXPECT_FALSE(services->isSignIn);
    // Stops the test here if the count is wrong, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Authentication::::False", 0), 0u) << errors[0];
    expectedErrors = 1;
}

// Reports set a progress and keep the highest, so 40 then 30 stays 40. Increments add up, so 2 and
// 3 give 5. An unlock takes the progress to 100.
TEST_F(GameServices, AchievementProgressNeverGoesBackAndAnAchievementUnlocksOnce) {
    SignIn();
    plugin->ReportAchievementProgress("ach_every_level", 40);
    plugin->ReportAchievementProgress("ach_every_level", 30);
    services->IncrementAchievement("ach_steps", 2);
    services->IncrementAchievement("ach_steps", 3);
    Settle();
    // Returns a copy, so the result does not depend on the list it was found in. An unknown id
    // gives an empty optional.
    auto byId = [](const std::vector<AchievementState>& list, const std::string& id) {
        for (const AchievementState& a : list)
            if (a.id == id) return std::optional<AchievementState>(a);
        return std::optional<AchievementState>();
    };
    auto states = Achievements(*this);
    ASSERT_TRUE(byId(states, "ach_every_level"));
    EXPECT_DOUBLE_EQ(byId(states, "ach_every_level")->progress, 40);
    EXPECT_FALSE(byId(states, "ach_every_level")->unlocked);
    EXPECT_DOUBLE_EQ(byId(states, "ach_steps")->progress, 5);
    plugin->UnlockAchievment("ach_first_win");
    Settle();
    states = Achievements(*this);
    ASSERT_TRUE(byId(states, "ach_first_win"));
    EXPECT_TRUE(byId(states, "ach_first_win")->unlocked);
    EXPECT_DOUBLE_EQ(byId(states, "ach_first_win")->progress, 100);
    plugin->UnlockAchievment("ach_first_win");
    Settle();
    states = Achievements(*this);
    EXPECT_TRUE(byId(states, "ach_first_win")->unlocked) << "a second unlock changes nothing";
    // Two progress reports, two increments and two unlocks. The second unlock is still sent, and
    // it is the stored state that does not change.
    EXPECT_EQ(server.Hits("/games/achievement"), 6);
    expectedErrors = errors.size();
}

// Posts straight to the server, past the client. 60 does not complete the achievement, the first
// 100 does, and the second 100 finds it complete already, so only the middle reply says it was
// newly unlocked.
TEST_F(GameServices, TheServerSaysOnlyTheFirstCompletingReportUnlocked) {
    const std::string session = ServerSession(server, "rival1");
    std::vector<std::string> replies;
    for (const char* progress : {"60", "100", "100"})
        replies.push_back(server.Fetch("POST", "/games/achievement",
                                       Signed("rival1", session, R"("achievement": "a", "progress": )" +
                                                                     std::string(progress))).body);
    EXPECT_NE(replies[0].find(R"("newlyUnlocked":false)"), std::string::npos) << replies[0];
    EXPECT_NE(replies[1].find(R"("newlyUnlocked":true)"), std::string::npos) << replies[1];
    EXPECT_NE(replies[2].find(R"("newlyUnlocked":false)"), std::string::npos) << replies[2];
}

TEST_F(GameServices, RequestsWithoutTheCurrentSessionOrWithUnplainIdsAreRefused) {
    const std::string session = ServerSession(server, "rival1");
    ServerSession(server, "rival1");  // a new sign-in ends the old session
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // A wrong or missing session gives 401, a malformed request 400. The climbing player carries
    // the ended session too and still gets 400, so the id's form is judged before the session.
    for (const Case& c : {Case{"old session", Signed("rival1", session, R"("board": "b", "score": 1)"), 401},
                          Case{"no session", R"({"player": "rival1", "board": "b", "score": 1})", 401},
                          Case{"a climbing player", Signed("../x", session, R"("board": "b", "score": 1)"), 400},
                          Case{"not JSON", "score=1", 400}}) {
        EXPECT_EQ(server.Fetch("POST", "/games/score", c.body).status, c.status) << c.what;
    }
}

TEST_F(GameServices, OfflineTheScreensSayNoInternetExceptTheSilentSignInAndNothingIsSent) {
    // Only the plugin's flag changes and the server keeps running, so the zero hits below come
    // from the flag and not from failed connections.
    plugin->isInternetAvailable = false;
    plugin->GoogleSignInOnStart();
    EXPECT_TRUE(Twin()->ToastsShown().empty());
    plugin->ShowLeaderboard();
    plugin->ShowAcheivments();
    EXPECT_EQ(Twin()->ToastsShown(), (std::vector<std::string>{"Internet Not Available", "Internet Not Available"}));
    plugin->PushScoreToLeaderboard("stars", 9);
    plugin->UnlockAchievment("ach_first_win");
    // Gives a request sent by mistake the time to reach the server before the hits are counted.
    Settle();
    EXPECT_EQ(server.Hits("/games/signin"), 0);
    EXPECT_EQ(server.Hits("/games/score"), 0);
    EXPECT_EQ(server.Hits("/games/achievement"), 0);
}

TEST_F(GameServices, ReportsBeforeASignInAreRefusedByTheServicesNotStored) {
    plugin->PushScoreToLeaderboard("stars", 9);
    // Lets the early report finish before the sign-in, so it cannot go out with the new session. A
    // board still empty afterwards shows that the score was not kept and sent later.
    Settle();
    SignIn();
    EXPECT_TRUE(Board(*this, "stars").rows.empty());
    expectedErrors = errors.size();
}

}  // namespace
