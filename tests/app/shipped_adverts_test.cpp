// The shipped game's adverts against the local services server: a lost level's interstitial
// and the level-fail panel's video, with real presses, paid only when the video was watched.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/headless_runner.h"
#include "app/script.h"
#include "local_server.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "services/ad_manager.h"
#include "services/ads/advert_module.h"
#include "services/ads/advert_overlay.h"
#include "shipped_game.h"

namespace {

// Plays a lost level in the shipped game with adverts fetched from a local server, and follows the
// wallet through what comes after. The fixture configures the server before the game starts, then
// a script loses the level and presses go through the UI event system. Waits for requests run on
// the real clock, while waits within an advert count simulated frames. The wallet is read from the
// stored preferences, so payments are judged by what was saved.
constexpr const char* kVideoButton = "Canvas/LevelResultPanel/LevelFailPanel/Card/VideoButton";

class ShippedAdverts : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's waits depend on the two seconds set here: 2.5 seconds of frames outlast the
        // video and 1.0 stops half-way.
        ASSERT_EQ(server.Fetch("POST", "/control/adverts", R"({"seconds": 2, "closeAfter": 1})").status, 200);
        game = std::make_unique<shipped_test::ShippedGame>("adverts", 0, server.Url(""));
        ASSERT_TRUE(game->started);
        // A returning player, so the level starts without its first-time help.
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
    }

    // Requests take real time: frames are stepped until `done`, for at most ten seconds.
    bool StepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            game->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Counts game time in steps of dt without sleeping, so it suits waits on the game's own timers
    // and not on server replies.
    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += game->options.dt) game->Step();
    }

    // A failed assertion here leaves only this helper; the caller carries on, and its next check
    // reports the runner's output.
    void Play(const std::string& scriptName) {
        std::ifstream in(std::string(PLAY_SCRIPTS) + "/" + scriptName);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto script = app::ParseScript(text.str(), scriptName, error);
        ASSERT_TRUE(script) << error;
        std::ostringstream out;
        app::HeadlessRunner(game->session, game->options, out).Run(&*script);
        runnerOutput = out.str();
    }

    bool Click(const std::string& path) {
        engine::GameObject* go = game->session.Engine().FindByPath(path);
        // A missing object and a refused click both give false.
        return go && engine::EventSystem::Click(*go).Ok();
    }
    std::string TextOf(const std::string& path) {
        engine::GameObject* go = game->session.Engine().FindByPath(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
    static ADManager& Ads() { return *ADManager::Instance(); }
    static ads::AdvertOverlay& Overlay() { return *ads::Overlay(); }
    // The default of -1 tells a wallet that was never written from an empty one.
    static int Wallet() { return engine::PlayerPrefs::GetInt("Cashadded", -1); }

    // Declared before the game so that it is destroyed after it: the session stops while its
    // server still exists.
    testing_support::LocalServer server;
    std::unique_ptr<shipped_test::ShippedGame> game;
    std::string runnerOutput;
};

TEST_F(ShippedAdverts, ALostLevelShowsItsInterstitialAndTheFailPanelsVideoPaysOnceWhenWatched) {
    ASSERT_TRUE(StepUntil([] { return Ads().rewardedAdLoaded && Ads().interstitial && Ads().interstitial->IsLoaded(); }));
    Play("lose_level0.script");
    ASSERT_EQ(Wallet(), 200) << runnerOutput;

    // The interstitial covers the panel until its close button comes and is pressed.
    ASSERT_TRUE(Overlay().FullScreenShown());
    EXPECT_FALSE(Click(kVideoButton)) << "the panel is under the advert";
    ASSERT_TRUE(StepUntil([] { return Overlay().CloseShown(); }));
    ASSERT_TRUE(Click("AdvertOverlay/FullScreen/Close"));
    game->Step();

    ASSERT_TRUE(Click(kVideoButton));
    game->Step();
    ASSERT_TRUE(Overlay().FullScreenShown());
    EXPECT_EQ(Wallet(), 200) << "nothing before the video has played";
    StepSeconds(2.5f);
    // The video adds 200 to the 200 held after the lost level.
    EXPECT_EQ(Wallet(), 400);
    EXPECT_EQ(TextOf("Canvas/LevelResultPanel/LevelFailPanel/Card/WalletRow/Total"), "400");
    ASSERT_TRUE(Click("AdvertOverlay/FullScreen/Close"));
    // One more second after closing gives a repeated payment time to show up.
    StepSeconds(1.0f);
    EXPECT_EQ(Wallet(), 400) << "one video, one payment";

    // The next video, skipped half-way, pays nothing.
    ASSERT_TRUE(StepUntil([] { return Ads().rewardedAdLoaded; }));
    ASSERT_TRUE(Click(kVideoButton));
    StepSeconds(1.0f);
    ASSERT_TRUE(Click("AdvertOverlay/FullScreen/Skip"));
    // With the second already played this makes three, past the video's full length, so a payment
    // still tied to its end would be seen.
    StepSeconds(2.0f);
    EXPECT_EQ(Wallet(), 400);
    EXPECT_FALSE(Overlay().FullScreenShown());
}

}  // namespace
