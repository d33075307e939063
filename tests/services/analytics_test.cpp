// The analytics fan-out as the game's events reach it: every form handed to the four SDKs in
// their own shapes, the stand-ins' JSON-lines files in the data folder (rotated by size), the
// general SDK's batches stored by the real services server, and the install counted once.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analytics_files.h"
#include "analytics_table.h"
#include "game_fixture.h"
#include "local_server.h"
#include "platform/app/application.h"
#include "platform/net/net.h"
#include "platform/prefs/prefs.h"
#include "services/analytics/analytics_handler.h"
#include "services/analytics/analytics_log_file.h"
#include "services/analytics/attribution_handler.h"
#include "services/analytics/engine_analytics_handler.h"
#include "services/facebook_handler.h"
#include "services/analytics/general_analytics_handler.h"
#include "services/analytics/track_installs_handler.h"
#include "services/plugin_manager.h"
#include "services/services_address.h"

namespace {

namespace fs = std::filesystem;
using Page = AnalyticsHandler_Vantry::Page;
using testing_support::AnalyticsLines;
using testing_support::EventNames;
using testing_support::Parameters;

// Builds the services on one object in a headless game and reads back what each SDK wrote to its
// file. Events go in through the plugin, the fan-out passes them to the handlers, and the tests
// compare the handlers' files. The component pointers belong to the app and are valid only until
// it is replaced.
class Analytics : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeServices();
    }
    // Kept apart from SetUp because tests that start the app a second time must build the services
    // again. It points every member at the new components, and the closing frame lets them start
    // before a test uses them.
    void MakeServices() {
        engine::GameObject* services = app->CreateObject("PluginManager");
        plugin = services->AddComponent<PluginManager>();
        fanOut = services->AddComponent<AnalyticsHandler_Vantry>();
        general = services->AddComponent<GeneralAnalyticsHandler_Vantry>();
        services->AddComponent<FacebookHandler_Vantry>();
        engineAnalytics = services->AddComponent<EngineAnalyticsHandler_Vantry>();
        attribution = services->AddComponent<AttributionHandler>();
        installs = services->AddComponent<TrackInstallsHandler>();
        Step();
    }
    // Every SDK's file as it stands once its writer has caught up.
    std::vector<engine::DataValue> Lines(AnalyticsSdk* sdk) {
        sdk->Flush();
        return AnalyticsLines(sdk->Path());
    }
    // Frames, with real time passing, until done says so (ten seconds at most).
    void StepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    PluginManager* plugin = nullptr;
    AnalyticsHandler_Vantry* fanOut = nullptr;
    GeneralAnalyticsHandler_Vantry* general = nullptr;
    EngineAnalyticsHandler_Vantry* engineAnalytics = nullptr;
    AttributionHandler* attribution = nullptr;
    TrackInstallsHandler* installs = nullptr;
};

// The expected parameters are compared as exact JSON text, so key order, spacing and the
// difference between 12 and "12" all count.
struct FanOutCase {
    const char* name;
    // Takes the plugin as an argument because the cases are built when the suite is registered,
    // before any fixture or plugin exists.
    std::function<void(PluginManager&)> send;
    const char* event;
    const char* general;      // the parameters each SDK's line carries
    const char* engine;
    const char* attribution;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const FanOutCase& c, std::ostream* out) { *out << c.name; }

class AnalyticsFanOut : public Analytics, public ::testing::WithParamInterface<FanOutCase> {};

// The same event takes three shapes. For Level_Completed at level 12 the general SDK gets a
// level_no number, the engine's gets the event name as key with the number 12, and attribution
// gets the same key with the text "12". Without a level the first two get empty objects and
// attribution gets "Vantry".
TEST_P(AnalyticsFanOut, HandsTheEventToEverySdkInItsOwnShape) {
    const FanOutCase& c = GetParam();
    c.send(*plugin);
    const auto generalLines = Lines(general->Sdk());
    const auto engineLines = Lines(engineAnalytics->Sdk());
    const auto attributionLines = Lines(attribution->Sdk());
    // Comparing with a list of one also shows that nothing else was logged, such as a duplicate or
    // an event from starting up.
    ASSERT_EQ(EventNames(generalLines), std::vector<std::string>{c.event});
    ASSERT_EQ(EventNames(engineLines), std::vector<std::string>{c.event});
    ASSERT_EQ(EventNames(attributionLines), std::vector<std::string>{c.event});
    EXPECT_EQ(Parameters(generalLines[0]), c.general);
    EXPECT_EQ(Parameters(engineLines[0]), c.engine);
    EXPECT_EQ(Parameters(attributionLines[0]), c.attribution);
    EXPECT_EQ(generalLines[0].Find("sink")->AsString(), "general");
    EXPECT_EQ(fanOut->ReachedPage, Page::None) << "no event changes it";
    EXPECT_FALSE(fs::exists(engine::Application::PersistentDataPath() + "/analytics/facebook.jsonl"))
        << "the social network's logging sends nothing";
}

// The four cases are the four ways to call SetReachedPage: by page or by name, each with and
// without a level. NameWithLevel uses level 0 to show that zero is sent as a level and not taken
// as none given. The names become parts of test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, AnalyticsFanOut,
    ::testing::Values(
        FanOutCase{"PageByItsValueName", [](PluginManager& p) { p.SetReachedPage(Page::VantryAd_Clicked); },
                   "VantryAd_Clicked", "{}", "{}", R"({"VantryAd_Clicked":"Vantry"})"},
        FanOutCase{"PageWithLevel", [](PluginManager& p) { p.SetReachedPage(Page::Level_Completed, 12); },
                   "Level_Completed", R"({"level_no":12})", R"({"Level_Completed":12})",
                   R"({"Level_Completed":"12"})"},
        FanOutCase{"Name", [](PluginManager& p) { p.SetReachedPage(std::string("Gun_Page")); }, "Gun_Page", "{}",
                   "{}", R"({"Gun_Page":"Vantry"})"},
        FanOutCase{"NameWithLevel", [](PluginManager& p) { p.SetReachedPage(std::string("Game_Page"), 0); },
                   "Game_Page", R"({"level_no":0})", R"({"Game_Page":0})", R"({"Game_Page":"0"})"}),
    [](const ::testing::TestParamInfo<FanOutCase>& p) { return std::string(p.param.name); });

TEST_F(Analytics, EventsKeepTheirOrderInEverySdk) {
    plugin->SetReachedPage(std::string("New_RatePop_Rate_Button_Clicked"));
    plugin->SetReachedPage(std::string("New_RatePop_Thankyou_Button_Clicked"));
    const std::vector<std::string> both{"New_RatePop_Rate_Button_Clicked", "New_RatePop_Thankyou_Button_Clicked"};
    EXPECT_EQ(EventNames(Lines(general->Sdk())), both);
    EXPECT_EQ(EventNames(Lines(engineAnalytics->Sdk())), both);
    EXPECT_EQ(EventNames(Lines(attribution->Sdk())), both);
}

// Only the link between the facade and the SDKs is removed; the general handler stays alive, so
// its empty file shows that the events stopped at the facade.
TEST_F(Analytics, TheFacadeWithoutAFanOutDropsEventsQuietly) {
    engine::Component::Destroy(fanOut);
    // A destroyed component goes at the end of a frame, so one has to pass before the events are
    // sent.
    Step();
    plugin->SetReachedPage(Page::Menu_Page);
    plugin->SetReachedPage(std::string("Gun_Page"), 3);
    EXPECT_TRUE(Lines(general->Sdk()).empty());
}

TEST_F(Analytics, AttributionIsSetUpWithTheAppAndItsCallbackObject) {
    EXPECT_EQ(attribution->AppId(), engine::Application::Identifier());
    // The name of the object that MakeServices puts the handler on, not a fixed setting of the
    // SDK.
    EXPECT_EQ(attribution->CallbackObject(), "PluginManager");
    EXPECT_FALSE(attribution->HasDevKey()) << "the build sets the key; none is built in";
}

// Forty events cannot fit in 400 bytes, so the file turns over repeatedly and the oldest events
// are dropped. What stays must be an unbroken run up to the newest event.
TEST(AnalyticsLogFile, RotatesBySizeKeepingOneOlderFileOfWholeLines) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("analytics_rotation_" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "general.jsonl";
    constexpr size_t kMaxBytes = 400;
    {
        // Lives only inside this block, so the log is closed before its files are read.
        AnalyticsLogFile log(file.string(), kMaxBytes);
        for (int i = 0; i < 40; ++i)
            log.Append({std::chrono::system_clock::now(), "general", "Event_" + std::to_string(i),
                        engine::DataValue::Members{{"level_no", i}}});
    }
    const auto current = AnalyticsLines(file);
    const auto older = AnalyticsLines(file.string() + ".1");
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
    EXPECT_LE(fs::file_size(file), kMaxBytes);
    EXPECT_LE(fs::file_size(file.string() + ".1"), kMaxBytes);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    // The newest events are in the current file, straight after the older file's.
    std::vector<std::string> names = EventNames(older);
    for (const std::string& n : EventNames(current)) names.push_back(n);
    std::vector<std::string> expected;
    // How many events survive depends on the line length, so the start is worked out from the
    // number found. With five names left the loop runs from 35 to 39, and a gap or repeat where
    // the two files meet would break the match.
    for (int i = 40 - static_cast<int>(names.size()); i < 40; ++i) expected.push_back("Event_" + std::to_string(i));
    EXPECT_EQ(names, expected);
    fs::remove_all(dir);
}

// A file that cannot be opened must not cost one error per event. Three events are sent around two
// flushes, and the general SDK may report its file only once.
TEST_F(Analytics, AFolderThatCannotHoldTheFilesIsOneErrorEachAndEventsGoOn) {
    // A new start whose data folder has a file where the analytics folder goes.
    harness.reset();
    // The app went with the harness, so the old pointer is cleared before a new one is made.
    app = nullptr;
    errors.clear();
    // The base SetUp is called directly, because this fixture's own would build the services
    // before the folder is blocked.
    GameTest::SetUp();
    const std::string blocked = engine::Application::PersistentDataPath() + "/analytics";
    fs::remove_all(blocked);
    { std::ofstream(blocked) << "not a folder"; }
    MakeServices();
    Step(2);
    plugin->SetReachedPage(Page::Menu_Page);
    general->Sdk()->Flush();
    plugin->SetReachedPage(Page::Game_Page, 1);
    plugin->SetReachedPage(Page::Level_Failed, 1);
    general->Sdk()->Flush();
    std::vector<std::string> general_errors;
    // The other SDKs report their own blocked files, so only the lines about the general one are
    // counted.
    for (const std::string& e : errors)
        if (e.find("general") != std::string::npos) general_errors.push_back(e);
    ASSERT_EQ(general_errors.size(), 2u) << "the dependency check and the file, once each";
    EXPECT_NE(general_errors[0].find("UnavailableMissing"), std::string::npos) << general_errors[0];
    EXPECT_NE(general_errors[1].find(blocked + "/general.jsonl"), std::string::npos) << general_errors[1];
    // Accepts whatever number was logged, since the other SDKs' errors are expected here but not
    // counted.
    expectedErrors = errors.size();
}

// Points the general SDK at a local server and makes its batches small and its flush quick, so
// that sending happens within a test's wait. The changes are made on the component after the base
// SetUp has created it.
class AnalyticsOnline : public Analytics {
protected:
    void SetUp() override {
        Analytics::SetUp();
        ServicesAddress::override_ = server.Url("");
        general->batchSize = 3;
        general->flushSeconds = 0.2f;
    }
    // Reads the server's database rather than asking the client, so a row counts only once it has
    // really been stored.
    std::vector<testing_support::StoredRow> Stored() const {
        return testing_support::StoredAnalytics(server.DataDir() / "analytics.db");
    }
    testing_support::LocalServer server;
};

TEST_F(AnalyticsOnline, TheServerStoresEachBatchInItsTable) {
    // Only the batch size sends here: a slow machine must not reach the flush time between events.
    general->flushSeconds = 60.0f;
    plugin->SetReachedPage(Page::Menu_Page);
    plugin->SetReachedPage(std::string("Gun_Page"));
    plugin->SetReachedPage(Page::Game_Page, 4);
    // Waits for at least three so that a surplus row ends the wait as well and is then caught by
    // the exact count below.
    StepUntil([&] { return Stored().size() >= 3; });
    const auto rows = Stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].event, "Menu_Page");
    EXPECT_EQ(rows[1].event, "Gun_Page");
    EXPECT_EQ(rows[2].event, "Game_Page");
    EXPECT_EQ(rows[2].parameters, R"({"level_no":4})");
    EXPECT_EQ(rows[2].sink, "general");
    EXPECT_EQ(rows[2].game, engine::Application::Identifier());
    EXPECT_EQ(server.Hits("/analytics/batch"), 1) << "one post for the batch";
}

// A refused batch goes back to waiting and keeps its place ahead of newer events. First, Second
// and Third are refused together, and after Fourth is added all four arrive once and in order.
TEST_F(AnalyticsOnline, ABatchTheServerRefusesIsSentAgainWithTheNext) {
    server.SetFault("/analytics/batch", "error500");
    plugin->SetReachedPage(std::string("First"));
    plugin->SetReachedPage(std::string("Second"));
    plugin->SetReachedPage(std::string("Third"));
    // The hit alone is too early, since the server counts it before the reply is handled. With
    // nothing pending and three events waiting, the refusal has been taken in and the batch is
    // back in the queue.
    StepUntil([&] { return server.Hits("/analytics/batch") >= 1 && general->Waiting() == 3 && engine::Http::Pending() == 0; });
    EXPECT_TRUE(Stored().empty());
    server.SetFault("/analytics/batch", "none");
    plugin->SetReachedPage(std::string("Fourth"));
    // The rows can be stored before the client has read the reply, so the empty queue is awaited
    // too.
    StepUntil([&] { return Stored().size() >= 4 && general->Waiting() == 0; });
    std::vector<std::string> names;
    for (const auto& r : Stored()) names.push_back(r.event);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));
    EXPECT_EQ(general->Waiting(), 0u);
    // How often the refused batch is retried depends on timing, so the number of errors is not
    // fixed.
    expectedErrors = errors.size();
}

// A batch of 20 and a flush after an hour both lie beyond this test's wait, so the one stored row
// can only have been sent by the pause.
TEST_F(AnalyticsOnline, PausingSendsWhatWaitsWithoutWaitingForAFullBatch) {
    general->batchSize = 20;
    general->flushSeconds = 3600.0f;
    plugin->SetReachedPage(Page::Pause_To_Home);
    general->OnApplicationPause(true);
    StepUntil([&] { return !Stored().empty(); });
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].event, "Pause_To_Home");
}

// ---------------------------------------------------------------- the install counter

class InstallCounter : public AnalyticsOnline {
protected:
    // One start's count: the routine run to its end.
    void Count() {
        // Cleared so that the wait below is for this run. The routine sets it when it ends,
        // whether the count worked or not; success is told by Counted.
        installs->isInitialized = false;
        installs->StartCoroutine(installs->Initialize());
        StepUntil([&] { return installs->isInitialized; });
        ASSERT_TRUE(installs->isInitialized);
    }
    // The saved key is the game's own record that its install was counted, and it is missing after
    // a failed try.
    bool Counted() const { return engine::PlayerPrefs::HasKey("CountIncreasedOnInstall"); }
    // The tally kept by the server for this game's identifier, checked beside the local key
    // because either could be right without the other.
    int ServerCount() const {
        return std::stoi(server.Fetch("GET", "/control/installs?gamesid=" + engine::Application::Identifier()).body);
    }
    // The game quit and started again on the same preference store.
    void Restart() {
        // The old components go with the old app, so the members must not be used until
        // MakeServices has set them again. The new general SDK also starts with its own batch
        // settings, not the small ones from SetUp.
        RestartApp();
        ServicesAddress::override_ = server.Url("");
        MakeServices();
    }
    bool Logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
};

// Three starts run the routine, but the saved key stops the second and third before they send
// anything. The single hit shows this; the tally alone could also stay at 1 if the server ignored
// repeats.
TEST_F(InstallCounter, CountsOnceAcrossRestarts) {
    Count();
    EXPECT_TRUE(Logged("Download count increased Successfully"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("CountIncreasedOnInstall"), "Increased");
    for (int start = 0; start < 2; ++start) {
        Restart();
        Count();
    }
    EXPECT_EQ(ServerCount(), 1);
    EXPECT_EQ(server.Hits("/gamedownload/installcount.php"), 1);
}

// A server error, a wrong body and no reply at all must each leave the key unset, so that a later
// start tries again. The final tally of 1 shows that none of the failed tries was counted.
TEST_F(InstallCounter, AReplyThatIsNotTheCountersLeavesItForTheNextStart) {
    for (const char* fault : {"error500", "wrong_content", "hang"}) {
        SCOPED_TRACE(fault);
        // Lets the hanging request give up after a second, well inside the ten seconds that Count
        // waits for the routine to end.
        installs->requestTimeout = 1.0f;
        server.SetFault("/gamedownload/installcount.php", fault);
        // Clears the previous fault's failure line, which would otherwise satisfy the check for
        // this one.
        logs.clear();
        Count();
        EXPECT_FALSE(Counted());
        EXPECT_TRUE(Logged("Download count couldn't be increased"));
        EXPECT_FALSE(Logged("Download count increased Successfully"));
    }
    server.SetFault("/gamedownload/installcount.php", "none");
    Restart();
    Count();
    EXPECT_TRUE(Counted());
    EXPECT_EQ(ServerCount(), 1);
    expectedErrors = errors.size();
}

}  // namespace
