#include "services/register.h"

#include "services/ad_manager.h"
#include "services/plugin_manager.h"

void RegisterServiceTypes() {
    engine::TypeRegistry::Register<ADManager>("ADManager");
    engine::TypeRegistry::Register<PluginManager>("PluginManager");
}
