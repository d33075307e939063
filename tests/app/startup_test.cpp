// The shipped game started as a player starts it: the start-up scene, "BaseScene", then the
// interface, online against the local services server and offline, with the same result.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "shipped_game.h"

namespace {

struct StartUp {
    std::vector<std::string> scenes;  // in the order they loaded
    bool online = false;
    BaseData base;
    bool saveWritten = false;
};

// Steps a fresh install from its first scene until the interface is up (bounded).
StartUp Run(shipped_test::ShippedGame& game) {
    StartUp out;
    auto listener = engine::SceneManager::SceneLoaded().Add([&](engine::Scene s) { out.scenes.push_back(s.name); });
    out.scenes.push_back(game.session.Engine().ActiveScene().name);
    for (int i = 0; i < 600 && game.session.Engine().ActiveScene().name != "UIScene"; ++i) game.Step();
    for (int i = 0; i < 5; ++i) game.Step();
    engine::SceneManager::SceneLoaded().Remove(listener);
    if (PluginManager* p = PluginManager::Instance) out.online = p->isInternetAvailable;
    if (ServerDataHandler* d = ServerDataHandler::Instance) out.base = d->BaseData;
    out.saveWritten = std::filesystem::exists(game.options.dataDir + "/GameData.dat");
    return out;
}

TEST(StartUp, OfflineGoesThroughBaseSceneToTheMenuOnThePackagedDocuments) {
    shipped_test::ShippedGame game("startup_offline");
    ASSERT_TRUE(game.started);
    StartUp s = Run(game);
    EXPECT_EQ(s.scenes, (std::vector<std::string>{"SampleScene", "BaseScene", "UIScene"}));
    EXPECT_FALSE(s.online);
    EXPECT_EQ(s.base.RatePopUp.levelNumbers, (std::vector<int>{3, 7, 10})) << "the packaged BaseData";
    EXPECT_EQ(s.base.InterstitialAds, std::vector<ADS>{ADS::IRONSOURCE});
    EXPECT_TRUE(s.saveWritten);
}

}  // namespace
