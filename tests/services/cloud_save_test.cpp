// The local save record and its cloud copy: the merge rule on its own, then the start-up's sync
// against the local services server's saved games.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_services_fixture.h"
#include "services/cloud_save.h"

using namespace engine;
using services_test::GameServicesTest;

namespace {

// Runs one table of local and cloud saves twice: first through the merge function alone, then
// through the start-up's sync with a real file and a server in between. Records are compared as
// JSON text, so the expected strings must match the serializer's output exactly, field order
// included. Requests to the server answer by callback, so the sync tests call Settle() before they
// read a result. Further cases make the sign-in or the save request fail, or sign in again later,
// and check that the start-up still continues exactly once.
constexpr const char* kFresh = R"({"isRated":false,"miniMoregames":[],"miniMoregamesVersion":0})";

// An empty game name gives an empty list, not a list with one empty name. Going through the
// serializer keeps the expected text in step with the format.
std::string Record(bool rated, const std::string& game, int version) {
    GameData d{rated, game.empty() ? std::vector<std::string>{} : std::vector<std::string>{game}, version};
    return GameDataToJson(d);
}

struct Case {
    const char* what;
    std::string local, cloud;  // empty: none
    std::string expected;      // the record both end with
    // When this is false the cloud has to keep the bytes it had, which in those rows already equal
    // the expected record.
    bool upload;
    bool error;
};

// The list and its version come from the side with the higher version, while the rating is true if
// either side has it. In the first row version 3 beats 1, so game "a" stays, and the cloud's
// rating is added; the result differs from the cloud copy and is uploaded. In the second, 4 beats
// 1 and the list comes from the cloud, but the local rating makes the record differ, so it is
// uploaded too.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"a changed record meets an older cloud copy: it is kept and uploaded", Record(false, "com.example.a", 3),
         Record(true, "com.example.b", 1), Record(true, "com.example.a", 3), true, false},
        {"a newer cloud list wins, the rating of either stays", Record(true, "com.example.a", 1),
         Record(false, "com.example.b", 4), Record(true, "com.example.b", 4), true, false},
        {"a fresh install's empty record loses to a good cloud save", kFresh, Record(true, "com.example.b", 2),
         Record(true, "com.example.b", 2), false, false},
        {"cloud bytes that are no record are ignored", Record(false, "com.example.a", 3), "{\"isRated\": 7",
         Record(false, "com.example.a", 3), true, true},
        {"a local record with an empty cloud is uploaded", Record(true, "", 0), "", Record(true, "", 0), true, false},
        {"only a cloud copy: it is taken", "", Record(true, "com.example.b", 2), Record(true, "com.example.b", 2),
         false, false},
        {"neither: a new record both sides", "", "", kFresh, true, false},
    };
    return cases;
}

TEST(CloudMergeRule, EachCaseEndsWithTheRightRecordAndSaysWhatItDid) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const CloudMerge m = MergeCloudSave(c.local, c.cloud);
        EXPECT_EQ(GameDataToJson(m.record), c.expected);
        // The local side is written in every case, even when the merged record equals what it
        // already held.
        EXPECT_TRUE(m.writeLocal);
        EXPECT_EQ(m.upload, c.upload);
        EXPECT_EQ(!m.error.empty(), c.error) << m.error;
    }
    // A side with no save is logged as "New Data"; otherwise its raw text is logged.
    EXPECT_EQ(MergeCloudSave("", "").logs, (std::vector<std::string>{"Local Data::::New Data", "Cloud Data::::New Data"}));
    const std::string local = Record(false, "com.example.a", 3), cloud = Record(true, "com.example.b", 1);
    EXPECT_EQ(MergeCloudSave(local, cloud).logs,
              (std::vector<std::string>{"Local Data::::" + local, "Cloud Data::::" + cloud}));
}

class CloudSync : public GameServicesTest {
protected:
    // A missing file reads as an empty string, the same value the table uses for no record.
    std::string LocalFile() const {
        std::ifstream in(SaveFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The callback writes to a local variable, so Settle() has to deliver it before this returns.
    std::string CloudCopy() {
        std::string bytes;
        Client().OpenSavedGame(GameServicesHandler::kSavedGameName, [&](bool, std::string b) { bytes = b; });
        Settle();
        return bytes;
    }
    // The device's record and the cloud's as the case has them, signed out again afterwards.
    void Arrange(const Case& c) {
        // The commit below goes through the signed-in client, so signing in comes first.
        SignIn();
        Client().CommitUpdate(GameServicesHandler::kSavedGameName, c.cloud, [](bool) {});
        Settle();
        std::filesystem::remove(SaveFile());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game data is loaded from it.
        if (!c.local.empty()) std::ofstream(SaveFile()) << c.local;
        gameData->NoInternetLoadGameData();
        // Removes any file the load may have left, so a row without a local record starts the sync
        // without one.
        if (c.local.empty()) std::filesystem::remove(SaveFile());
        // Drops what the preparation logged, so the counts cover the sync alone.
        errors.clear();
        logs.clear();
    }
};

TEST_F(CloudSync, TheStartUpsSyncLeavesBothCopiesAsTheRuleSaysAndThenGoesOn) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        Arrange(c);
        int wentOn = 0;
        plugin->SyncCloudSave([&] { ++wentOn; });
        Settle();
        EXPECT_EQ(wentOn, 1);
        EXPECT_TRUE(services->isInitialized);
        EXPECT_EQ(LocalFile(), c.expected);
        EXPECT_EQ(GameDataToJson(gameData->GameData), c.expected);
        // Without an upload the cloud copy must be exactly what was arranged.
        EXPECT_EQ(CloudCopy(), c.upload ? c.expected : c.cloud);
        const auto cloudErrors = std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
            return e.rfind("cloud save:", 0) == 0;
        });
        EXPECT_EQ(cloudErrors, c.error ? 1 : 0);
        EXPECT_TRUE(Logged("Login Success"));
    }
    // Accepts the errors still listed, which are those since the last row's preparation.
    expectedErrors = errors.size();
}

TEST_F(CloudSync, AFailedSignInOrOpenStillLetsTheStartUpGoOnWithTheLocalRecordUntouched) {
    for (const char* path : {"/games/signin", "/games/save"}) {
        SCOPED_TRACE(path);
        // The cloud record is rated and the local one is not, so even a partial merge would change
        // the local file and be noticed.
        Arrange({"", Record(false, "com.example.a", 3), Record(true, "com.example.b", 1), "", false, false});
        // The fault is set only now because the preparation needs sign-in and saving to work. It
        // is lifted again before the next row for the same reason.
        server.SetFault(path, "error500");
        int wentOn = 0;
        plugin->SyncCloudSave([&] { ++wentOn; });
        Settle();
        server.SetFault(path, "none");
        EXPECT_EQ(wentOn, 1);
        EXPECT_EQ(LocalFile(), Record(false, "com.example.a", 3));
    }
    expectedErrors = errors.size();
}

TEST_F(CloudSync, ACloudSignInStartedAnywhereElseNeverMovesTheStartUpOrLoadsAScene) {
    int loads = 0;
    auto listener = SceneManager::SceneLoaded().Add([&](Scene) { ++loads; });
    int wentOn = 0;
    plugin->SyncCloudSave([&] { ++wentOn; });
    Settle();
    // Later sign-ins of every kind, from the menu.
    services->SignIn(GameServicesHandler::SignInType::CLOUD_DATA);
    // These sign-ins come after the start-up's callback has already run; running it again would
    // raise the count above one.
    plugin->GoogleSignIn();
    plugin->ShowLeaderboard();
    Settle();
    // The listener refers to a local counter, so it must be removed before the test ends.
    SceneManager::SceneLoaded().Remove(listener);
    EXPECT_EQ(wentOn, 1);
    EXPECT_EQ(loads, 0);
    expectedErrors = errors.size();
}

}  // namespace
