/*
 * Enters the menu component classes in the engine's type registry, one call per class. Each string
 * equals its class name letter for letter, including uneven spellings such as "menu_Btns",
 * "rateScript" and "Rewardbutton". No entry depends on another, and no component is created here.
 */
#include "ui/menus/register.h"

#include "ui/menus/back_key.h"
#include "ui/menus/game_services_screens.h"
#include "ui/menus/language_selection.h"
#include "ui/menus/loading_behaviour.h"
#include "ui/menus/loading_screen.h"
#include "ui/menus/login_scene_calls.h"
#include "ui/menus/menu_btns.h"
#include "ui/menus/menu_handler.h"
#include "ui/menus/on_click_rate.h"
#include "ui/menus/pops_manager.h"
#include "ui/menus/rate_script.h"
#include "ui/menus/reward_button.h"
#include "ui/menus/setting_slider.h"
#include "ui/menus/setting_switch.h"
#include "ui/menus/settings1.h"

// Has to run before a scene that names one of these types is loaded. A new menu component needs
// its header included above and a line here; changing a string cuts off the scenes that use the
// old one.
void RegisterMenuTypes() {
    engine::TypeRegistry::Register<Menu_Handler>("Menu_Handler");
    engine::TypeRegistry::Register<LoadingBehaviour>("LoadingBehaviour");
    engine::TypeRegistry::Register<LoadingScreen>("LoadingScreen");
    engine::TypeRegistry::Register<BackKey>("BackKey");
    engine::TypeRegistry::Register<menu_Btns>("menu_Btns");
    engine::TypeRegistry::Register<LanguageSelection>("LanguageSelection");
    engine::TypeRegistry::Register<LoginSceneCalls>("LoginSceneCalls");
    engine::TypeRegistry::Register<LeaderboardScreen>("LeaderboardScreen");
    engine::TypeRegistry::Register<AchievementsScreen>("AchievementsScreen");
    engine::TypeRegistry::Register<Settings1>("Settings1");
    engine::TypeRegistry::Register<PopsManager>("PopsManager");
    engine::TypeRegistry::Register<rateScript>("rateScript");
    engine::TypeRegistry::Register<OnClickRate>("OnClickRate");
    engine::TypeRegistry::Register<Rewardbutton>("Rewardbutton");
    engine::TypeRegistry::Register<SettingSlider>("SettingSlider");
    engine::TypeRegistry::Register<SettingSwitch>("SettingSwitch");
}
