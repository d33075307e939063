#pragma once
// The bridge's harness with the advert wrapper pointed at the local services server: the
// wrapper of the interface with this build's kind of units, the scheduler's documents, the
// main-thread queue and the native layer's answers. Adverts load over real HTTP on loopback.

#include <chrono>
#include <functional>
#include <thread>

#include "bridge_fixture.h"
#include "local_server.h"
#include "services/ad_manager.h"
#include "services/ads/advert_module.h"
#include "services/ads/advert_overlay.h"
#include "services/bridge/bridge_manager.h"
#include "services/main_thread.h"
#include "services/services_address.h"

namespace services_test {

class AdvertTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        ServicesAddress::override_ = server.Url("");
        engine::GameObject* services = Find("PluginManager");
        ASSERT_NE(services, nullptr);
        services->AddComponent<MainThread>();
        bridgeManager = services->AddComponent<BridgeManager_Vantry>();
        ads = ADManager::Instance();
        ASSERT_NE(ads, nullptr);
        ads->bannerID = "sa-app-pub-0000000000000000/0000000001";
        ads->interstitialID = "sa-app-pub-0000000000000000/0000000002";
        ads->rewardedVideoID = "sa-app-pub-0000000000000000/0000000003";
        GoOnline();
        Step();
    }

    // Steps frames until `done` holds; requests take real time, so this waits at most ten seconds.
    bool StepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Steps until `line` has been logged `times` times.
    bool StepUntilLogged(std::string_view line, int times = 1) {
        return StepUntil([&] { return CountLogged(line) >= times; });
    }

    bool LoadVideo() {
        ads->RequestRewardBasedVideo();
        return StepUntil([&] { return ads->rewardedAdLoaded; });
    }
    bool LoadInterstitial() {
        ads->RequestInterstitial();
        return StepUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); });
    }

    ads::AdvertOverlay& Overlay() { return *ads::Overlay(); }
    // A real press on an element of the advert on screen.
    bool Press(const std::string& element) {
        engine::GameObject* go = Find("AdvertOverlay/FullScreen/" + element);
        return go && engine::EventSystem::Click(*go).Ok();
    }

    // Takes down whatever advert shows, the way a player would, and lets its events arrive.
    void Dismiss() {
        if (Overlay().CloseShown()) Overlay().Close();
        else Overlay().Skip();
        Step(2);
    }

    // The advert lines of the log, in order.
    std::vector<std::string> AdvertEvents() const {
        std::vector<std::string> out;
        for (const std::string& line : logs)
            if (line.find("event received") != std::string::npos) out.push_back(line);
        return out;
    }

    void SetStock(const std::string& json) { ASSERT_EQ(server.Fetch("POST", "/control/adverts", json).status, 200); }

    testing_support::LocalServer server;
    ADManager* ads = nullptr;
    BridgeManager_Vantry* bridgeManager = nullptr;
};

}  // namespace services_test
