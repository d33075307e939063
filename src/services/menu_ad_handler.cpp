#include "services/menu_ad_handler.h"

#include "services/game_data_handler.h"
#include "services/plugin_manager.h"

void MenuAdHandler_Vantry::Start() {
    if (GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
    PluginManager* plugin = PluginManager::Instance;
    if (!plugin || !plugin->isInternetAvailable) return LoadGameScene();
    // Online, the save record meets its cloud copy before the game's scenes come.
    engine::Ref<MenuAdHandler_Vantry> self(this);
    plugin->SyncCloudSave([self] {
        if (self) self->LoadGameScene();
    });
}

void MenuAdHandler_Vantry::LoadGameScene() {
    const PluginManager* plugin = PluginManager::Instance;
    engine::SceneManager::LoadScene(plugin && !plugin->NextScene.empty() ? plugin->SceneAfterStartUp() : "UIScene");
}

void MenuAdHandler_Vantry::Reflect(engine::TypeBuilder<MenuAdHandler_Vantry>& t) {
    t.Method("LoadGameScene", &MenuAdHandler_Vantry::LoadGameScene);
}
