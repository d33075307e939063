#pragma once
// The game's harness with the interface open and the service objects the bridge works with:
// "PluginManager" (the facade, the page stack, the bridge, the reminders) and the documents
// and the local save on an object of their own. Links opened go to `opened`.

#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/app/application.h"
#include "platform/companion/companion.h"
#include "services/bridge/local_notification_handler.h"
#include "services/bridge/stack_manager.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "services/text_lookup.h"

namespace services_test {

class BridgeTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        OpenInterface();
        MakeServices();
    }

    void MakeServices() {
        engine::GameObject* services = app->CreateObject("PluginManager");
        plugin = services->AddComponent<PluginManager>();
        stack = services->AddComponent<StackManager>();
        bridge = services->AddComponent<VantryLibHandler_Vantry>();
        reminders = services->AddComponent<LocalNotificationHandler_Vantry>();
        engine::GameObject* documents = app->CreateObject("Documents");
        serverData = documents->AddComponent<ServerDataHandler>();
        gameData = documents->AddComponent<GameDataHandler>();
        Step();
        ASSERT_NE(Twin(), nullptr) << "the bridge made its companion on its first frame";
    }

    void TearDown() override {
        engine::Application::SetUrlOpener(nullptr);
        GameTest::TearDown();
    }

    engine::DesktopCompanion* Twin() const {
        return dynamic_cast<engine::DesktopCompanion*>(bridge->nativeFunctionalities.get());
    }

    // Online with both documents loaded.
    void GoOnline() {
        plugin->isInternetAvailable = true;
        serverData->isInitilized = true;
    }

    static std::string SaveFile() { return engine::Application::PersistentDataPath() + "/GameData.dat"; }

    std::string StorePage(const std::string& package) const {
        return "https://play.google.com/store/apps/details?id=" + package;
    }

    // On "PluginManager".
    PluginManager* plugin = nullptr;
    StackManager* stack = nullptr;
    VantryLibHandler_Vantry* bridge = nullptr;
    LocalNotificationHandler_Vantry* reminders = nullptr;
    // The links the game opened, in order.
    std::vector<std::string> opened;
    // On "Documents".
    ServerDataHandler* serverData = nullptr;
    GameDataHandler* gameData = nullptr;
};

}  // namespace services_test
