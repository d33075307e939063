/*
 * Ties each service component class to the text name under which the engine's type registry knows
 * it. A single function makes all the registrations, one call per class, and keeps no state of its
 * own. The classes come from the headers included above it, so this is the one place that depends
 * on every service component it lists.
 */
#include "services/register.h"

#include "services/ad_manager.h"
#include "services/ads/advert_overlay.h"
#include "services/bridge/bridge_manager.h"
#include "services/analytics/analytics_handler.h"
#include "services/analytics/attribution_handler.h"
#include "services/analytics/engine_analytics_handler.h"
#include "services/facebook_handler.h"
#include "services/analytics/general_analytics_handler.h"
#include "services/analytics/track_installs_handler.h"
#include "services/bridge/local_notification_handler.h"
#include "services/bridge/stack_manager.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/game_data_handler.h"
#include "services/game_services_handler.h"
#include "services/internet_handler.h"
#include "services/login_handler.h"
#include "services/main_thread.h"
#include "services/menu_ad_handler.h"
#include "services/plugin_manager.h"
#include "services/promo/exit_game_page.h"
#include "services/promo/slider_menu_ad_handler.h"
#include "services/promo/slider_view.h"
#include "services/promo/vantry_ad_handler.h"
#include "services/rate_pop_handler.h"
#include "services/rate_pop_up.h"
#include "services/server_data_handler.h"
#include "services/social/facebook_friends_handler.h"
#include "services/social/facebook_request_friends_handler.h"
#include "services/social/user_item.h"

// Class and name are paired by hand and nothing checks one against the other. Renaming a class
// therefore leaves its string as it was, and scenes that use the old name keep matching it. A new
// service component needs its header above and a line here before scenes can name it.
void RegisterServiceTypes() {
    engine::TypeRegistry::Register<ADManager>("ADManager");
    engine::TypeRegistry::Register<PluginManager>("PluginManager");
    engine::TypeRegistry::Register<ServerDataHandler>("ServerDataHandler");
    engine::TypeRegistry::Register<GameDataHandler>("GameDataHandler");
    engine::TypeRegistry::Register<InternetHandler>("InternetHandler");
    engine::TypeRegistry::Register<MainThread>("MainThread");
    engine::TypeRegistry::Register<MenuAdHandler_Vantry>("MenuAdHandler_Vantry");
    engine::TypeRegistry::Register<VantryAdHandler_Vantry>("VantryAdHandler_Vantry");
    engine::TypeRegistry::Register<SliderMenuAdHandler>("SliderMenuAdHandler");
    engine::TypeRegistry::Register<SliderView_Vantry>("SliderView_Vantry");
    // The suffix is spelled with a small v here, unlike its neighbours; the string repeats the
    // class name as it stands.
    engine::TypeRegistry::Register<SliderView_Item_vantry>("SliderView_Item_vantry");
    engine::TypeRegistry::Register<ExitGamePage>("ExitGamePage");
    engine::TypeRegistry::Register<StackManager>("StackManager");
    engine::TypeRegistry::Register<VantryLibHandler_Vantry>("VantryLibHandler_Vantry");
    engine::TypeRegistry::Register<LocalNotificationHandler_Vantry>("LocalNotificationHandler_Vantry");
    // No header above carries this class's name; it comes in through one of the others, so an
    // include that looks unneeded may be what declares it.
    engine::TypeRegistry::Register<PushNotificationHandler_Vantry>("PushNotificationHandler_Vantry");
    engine::TypeRegistry::Register<BridgeManager_Vantry>("BridgeManager_Vantry");
    // The only class here that sits in a namespace; its registered name leaves out the ads prefix.
    engine::TypeRegistry::Register<ads::AdvertOverlay>("AdvertOverlay");
    // The card and its opener are separate components: RatePopHandler activates the object it
    // refers to, and RatePopUp_Vantry resets the card as it is enabled.
    engine::TypeRegistry::Register<RatePopUp_Vantry>("RatePopUp_Vantry");
    engine::TypeRegistry::Register<RatePopHandler>("RatePopHandler");
    engine::TypeRegistry::Register<FacebookRequestFriendsHandler>("FacebookRequestFriendsHandler");
    engine::TypeRegistry::Register<FacebookFriendsHandler>("FacebookFriendsHandler");
    engine::TypeRegistry::Register<UserItem>("UserItem");
    engine::TypeRegistry::Register<AnalyticsHandler_Vantry>("AnalyticsHandler_Vantry");
    engine::TypeRegistry::Register<GeneralAnalyticsHandler_Vantry>("GeneralAnalyticsHandler_Vantry");
    engine::TypeRegistry::Register<EngineAnalyticsHandler_Vantry>("EngineAnalyticsHandler_Vantry");
    engine::TypeRegistry::Register<AttributionHandler>("AttributionHandler");
    engine::TypeRegistry::Register<TrackInstallsHandler>("TrackInstallsHandler");
    engine::TypeRegistry::Register<LoginHandler>("LoginHandler");
    engine::TypeRegistry::Register<FacebookHandler_Vantry>("FacebookHandler_Vantry");
    engine::TypeRegistry::Register<GameServicesHandler>("GameServicesHandler");
}
