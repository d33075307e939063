#include "services/register.h"

#include "services/ad_manager.h"
#include "services/bridge/local_notification_handler.h"
#include "services/bridge/stack_manager.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/plugin_manager.h"

void RegisterServiceTypes() {
    engine::TypeRegistry::Register<ADManager>("ADManager");
    engine::TypeRegistry::Register<PluginManager>("PluginManager");
    engine::TypeRegistry::Register<StackManager>("StackManager");
    engine::TypeRegistry::Register<VantryLibHandler_Vantry>("VantryLibHandler_Vantry");
    engine::TypeRegistry::Register<LocalNotificationHandler_Vantry>("LocalNotificationHandler_Vantry");
    engine::TypeRegistry::Register<PushNotificationHandler_Vantry>("PushNotificationHandler_Vantry");
}
