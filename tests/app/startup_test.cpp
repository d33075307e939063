// The shipped game started as a player starts it: the start-up scene, "BaseScene", then the
// interface, online against the local services server and offline, with the same result.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "local_server.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"
#include "platform/app/application.h"
#include "platform/companion/companion.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "shipped_game.h"

namespace {

// Starts the shipped game from its first scene and records where it arrives and with what data.
// PlayStartUp steps real frames until the interface is up, a dialog waits for an answer or time
// runs out, then copies the results out of the global handlers into a StartUp. The offline test
// sets the baseline, and the online ones serve documents, faults, clocks and versions from a local
// server. Served and packaged data differ on purpose, so the result shows which source was used.
struct StartUp {
    std::vector<std::string> scenes;  // in the order they loaded
    bool online = false;
    BaseData base;
    DateTime clock{};
    bool saveWritten = false;
};

// The server's documents: told apart from the packaged ones by their rate-popup levels.
constexpr const char* kServedBaseData = R"({"RatePopUp": {"isEnabled": true, "levelNumbers": [1, 2]},
    "InterstitialAds": [2, 3], "RewardVideoAds": [], "version": {"armv7": "0.1.0"}})";
constexpr const char* kServedCommonData = R"({"MoreGames": "com.example.moregames"})";
// These two lists tell the sources apart: 1 and 2 can only have come from the server, while 3, 7
// and 10 mean the packaged copy was used.
const std::vector<int> kServedLevels{1, 2}, kPackagedLevels{3, 7, 10};

// The dialog the companion shows, if any: its message.
std::string DialogMessage() {
    // An empty string means that no dialog is open, or that there is no desktop companion to show
    // one. PlayStartUp uses that as its signal to go on stepping.
    VantryLibHandler_Vantry* bridge = VantryLibHandler_Vantry::Instance;
    auto* twin = bridge ? dynamic_cast<engine::DesktopCompanion*>(bridge->nativeFunctionalities.get()) : nullptr;
    auto dialog = twin ? twin->Dialog() : std::nullopt;
    return dialog ? dialog->message : std::string();
}

// Steps a fresh install from its first scene until the interface is up (bounded).
StartUp PlayStartUp(shipped_test::ShippedGame& game, float requestTimeout = 1.0f) {
    StartUp out;
    // The documents' wait is shortened so a server that never answers costs a second.
    if (ServerDataHandler* d = ServerDataHandler::Instance) d->requestTimeout = requestTimeout;
    // The listener writes into a local, so it is removed before this function returns.
    auto listener = engine::SceneManager::SceneLoaded().Add([&](engine::Scene s) { out.scenes.push_back(s.name); });
    // The first scene was loaded before the listener was added, so it is entered by hand.
    out.scenes.push_back(game.session.Engine().ActiveScene().name);
    // Requests take real time: frames are stepped until the interface is up, a dialog asks, or ten
    // seconds pass.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A dialog ends the loop too, since the start-up will not move until it is answered. A run
    // that times out returns normally, and the caller sees it in the last scene.
    while (game.session.Engine().ActiveScene().name != "UIScene" && DialogMessage().empty() &&
           std::chrono::steady_clock::now() < give_up) {
        game.Step();
        // Without the pause the frames would race ahead of requests that need real time to be
        // answered.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 5; ++i) game.Step();
    engine::SceneManager::SceneLoaded().Remove(listener);
    if (PluginManager* p = PluginManager::Instance) {
        out.online = p->isInternetAvailable;
        out.clock = p->currentDateTime;
    }
    if (ServerDataHandler* d = ServerDataHandler::Instance) out.base = d->BaseData;
    out.saveWritten = std::filesystem::exists(game.options.dataDir + "/GameData.dat");
    return out;
}

TEST(StartUp, OfflineGoesThroughBaseSceneToTheMenuOnThePackagedDocuments) {
    shipped_test::ShippedGame game("startup_offline");
    ASSERT_TRUE(game.started);
    StartUp s = PlayStartUp(game);
    EXPECT_EQ(s.scenes, (std::vector<std::string>{"SampleScene", "BaseScene", "UIScene"}));
    EXPECT_FALSE(s.online);
    EXPECT_EQ(s.base.RatePopUp.levelNumbers, (std::vector<int>{3, 7, 10})) << "the packaged BaseData";
    EXPECT_EQ(s.base.InterstitialAds, std::vector<ADS>{ADS::IRONSOURCE});
    EXPECT_TRUE(s.saveWritten);
}

class OnlineStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        server.WriteData("config/BaseData.json", kServedBaseData);
        server.WriteData("config/CommonData.json", kServedCommonData);
        // The day comes first in this format: the clock test reads it as 5 November 2020,
        // 13:07:09.
        server.SetClock("05-11-2020#13:07:09");
    }
    // Uses EXPECT because an ASSERT cannot return from a function that has a value to give. The
    // game is kept in the fixture, so a test can restart it or step it further.
    StartUp Start(const std::string& name) {
        game = std::make_unique<shipped_test::ShippedGame>(name, std::nullopt, server.Url(""));
        EXPECT_TRUE(game->started);
        return PlayStartUp(*game);
    }
    // Declared before game and so destroyed after it, which keeps the server up while the game
    // closes.
    testing_support::LocalServer server;
    std::unique_ptr<shipped_test::ShippedGame> game;
};

TEST_F(OnlineStartUp, ReadsTheServedDocumentsAndClockAndEndsOnTheSameMenu) {
    StartUp s = Start("startup_online");
    EXPECT_EQ(s.scenes, (std::vector<std::string>{"SampleScene", "BaseScene", "UIScene"}));
    EXPECT_TRUE(s.online);
    EXPECT_EQ(s.base.RatePopUp.levelNumbers, kServedLevels);
    // The served list has two entries, 2 and 3. Both are turned into the one network, and the list
    // keeps its length.
    EXPECT_EQ(s.base.InterstitialAds, (std::vector<ADS>{ADS::IRONSOURCE, ADS::IRONSOURCE}))
        << "every interstitial network is served by the one the game carries";
    using namespace std::chrono;
    EXPECT_EQ(s.clock, sys_days{year{2020} / November / 5} + hours{13} + minutes{7} + seconds{9});
    // Exactly one request for each document, so a start that fetched one twice would fail here.
    EXPECT_EQ(server.Hits("/config/BaseData.json"), 1);
    EXPECT_EQ(server.Hits("/config/CommonData.json"), 1);
    EXPECT_TRUE(s.saveWritten);
}

TEST_F(OnlineStartUp, EveryFaultOfTheDocumentFallsBackToThePackagedCopy) {
    // Covers answers that never finish, that report an error, and that arrive but cannot be used.
    // The shortened wait in PlayStartUp keeps the slow ones brief.
    for (const char* fault :
         {"hang", "trickle", "error500", "truncate", "redirect_http", "wrong_content", "oversize"}) {
        server.SetFault("/config/BaseData.json", fault);
        StartUp s = Start(std::string("startup_fault_") + fault);
        EXPECT_EQ(s.scenes.back(), "UIScene") << fault;
        // Only the document falls back: the game still counts itself as online.
        EXPECT_TRUE(s.online) << fault;
        EXPECT_EQ(s.base.RatePopUp.levelNumbers, kPackagedLevels) << fault;
        // Start builds the new game before the pointer lets go of the old one, so the old one is
        // closed here first.
        game.reset();
    }
}

TEST_F(OnlineStartUp, TheInstallIsCountedOnceAcrossRestartsAndOnlyOnTheCountersAnswer) {
    const std::string counter = "/gamedownload/installcount.php";
    // The first start gets an answer that is not the counter's own, so the install must stay
    // unmarked and be tried again later.
    server.SetFault(counter, "wrong_content");
    Start("startup_installs");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CountIncreasedOnInstall")) << "a captive portal's page counts nothing";
    server.SetFault(counter, "none");
    for (int start = 0; start < 3; ++start) {
        // Restart keeps the preferences, so the first of these three starts sets the mark and the
        // other two must find it.
        ASSERT_TRUE(game->Restart());
        PlayStartUp(*game);
        EXPECT_EQ(engine::PlayerPrefs::GetString("CountIncreasedOnInstall"), "Increased");
    }
    // One refused request, one accepted, and none from the last two starts: 1 + 1 + 0 + 0 = 2.
    EXPECT_EQ(server.Hits(counter), 2) << "the refused answer, then the one that counted";
    EXPECT_EQ(server.Fetch("GET", "/control/installs?gamesid=" + engine::Application::Identifier()).body, "1");
}

TEST_F(OnlineStartUp, ATimeServiceAnswerThatIsNoTimeLeavesTheDevicesClock) {
    server.SetFault("/time.php", "wrong_content");
    // Taken before the start, so the game's clock must fall between this moment and the one after
    // it. A time read from the bad answer would lie outside.
    const DateTime before = LocalNow();
    StartUp s = Start("startup_bad_time");
    EXPECT_GE(s.clock, before);
    EXPECT_LE(s.clock, LocalNow());
}

TEST_F(OnlineStartUp, ANewerPublishedVersionAsksAndTheStartGoesOnWhenThePlayerDeclines) {
    // A higher version asks, a lower one stays quiet, and a document with no version at all asks
    // as well.
    struct Case {
        const char* published;
        bool asks;
    };
    for (const Case& c :
         {Case{R"({"version": {"armv7": "0.2.0"}})", true}, Case{R"({"version": {"armv7": "0.0.9"}})", false},
          Case{R"({"RatePopUp": {"isEnabled": true}})", true}}) {
        SCOPED_TRACE(c.published);
        server.WriteData("config/BaseData.json", c.published);
        StartUp s = Start(std::string("startup_version_") + (c.asks ? "asks" : "quiet"));
        if (!c.asks) {
            EXPECT_EQ(s.scenes.back(), "UIScene");
            EXPECT_EQ(DialogMessage(), "");
            game.reset();
            continue;
        }
        // PlayStartUp came back because of the dialog, with the game still in its first scene.
        EXPECT_EQ(s.scenes.back(), "SampleScene") << "the start waits on the dialog";
        EXPECT_EQ(DialogMessage(), "Please Update The Game To Latest Version!!!");
        // Answers the dialog the way the native side would, by object and method name, with "no"
        // for declining.
        ASSERT_TRUE(engine::SendNativeCallback("PluginManager", "AlertCallback", "no"));
        // The save record meets its cloud copy in "BaseScene" first, over real requests.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // PlayStartUp has already returned, so the rest of the start is stepped here, with its own
        // limit of ten seconds.
        while (game->session.Engine().ActiveScene().name != "UIScene" && std::chrono::steady_clock::now() < give_up) {
            game->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(game->session.Engine().ActiveScene().name, "UIScene");
        game.reset();
    }
}

}  // namespace
