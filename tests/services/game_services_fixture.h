#pragma once
// The bridge's services with the game services beside them, online against the local services
// server on a free port; requests take real time, so steps wait on them (bounded).

#include <chrono>
#include <functional>
#include <thread>

#include "bridge_fixture.h"
#include "local_server.h"
#include "platform/net/net.h"
#include "services/game_services_handler.h"
#include "services/login_handler.h"
#include "services/services_address.h"

namespace services_test {

class GameServicesTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        AddGameServices();
    }
    void AddGameServices() {
        services = plugin->gameObject().AddComponent<GameServicesHandler>();
        ServicesAddress::override_ = server.Url("");
        GoOnline();
    }

public:
    // Steps until done says so or five seconds pass, then a frame more.
    void StepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Step();
    }
    // Until no request of the engine is in flight.
    void Settle() {
        StepUntil([] { return engine::Http::Pending() == 0; });
    }
    void SignIn(GameServicesHandler::SignInType type = GameServicesHandler::SignInType::NONE) {
        services->SignIn(type);
        Settle();
    }
    GameServicesClient& Client() const { return *services->savedGameClient; }

protected:

    testing_support::LocalServer server;
    GameServicesHandler* services = nullptr;
};

}  // namespace services_test
