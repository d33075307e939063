#include "services/register.h"

#include "services/ad_manager.h"
#include "services/game_data_handler.h"
#include "services/internet_handler.h"
#include "services/main_thread.h"
#include "services/menu_ad_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"

void RegisterServiceTypes() {
    engine::TypeRegistry::Register<ADManager>("ADManager");
    engine::TypeRegistry::Register<PluginManager>("PluginManager");
    engine::TypeRegistry::Register<ServerDataHandler>("ServerDataHandler");
    engine::TypeRegistry::Register<GameDataHandler>("GameDataHandler");
    engine::TypeRegistry::Register<InternetHandler>("InternetHandler");
    engine::TypeRegistry::Register<MainThread>("MainThread");
    engine::TypeRegistry::Register<MenuAdHandler_Vantry>("MenuAdHandler_Vantry");
}
