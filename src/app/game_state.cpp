/*
 * Puts static fields of the game back to their start values, empties the static events and drops
 * the instance pointers, so that a second run in one process does not inherit from the first.
 * GameHarness::Close calls it after the engine and the store are destroyed, so the code here must
 * not need either. A new static that changes during play needs a line here too, or its last value
 * carries over into the next run.
 */
#include "app/game_state.h"

#include "audio/player_setting.h"
#include "audio/sound_control.h"
#include "audio/sound_controller.h"
#include "audio/sound_manager.h"
#include "audio/sound_pref.h"
#include "game/play/front_end_menu.h"
#include "game/play/game_var.h"
#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/play/my_game_prefs.h"
#include "game/play/session_events.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/progression/daily_reward.h"
#include "game/progression/gun_selection.h"
#include "game/progression/time_manager.h"
#include "game/progression/spin.h"
#include "game/shooting/as_action_camera.h"
#include "game/shooting/as_action_preset.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/bullet_controller.h"
#include "game/shooting/camera_controller.h"
#include "game/shooting/gun.h"
#include "game/shooting/main_camera_controller.h"
#include "game/shooting/move_final_cam.h"
#include "game/shooting/player_movements.h"
#include "game/shooting/weapon_sway.h"
#include "game/shooting/zoom_script.h"
#include "game/targets/g_status.h"
#include "services/ad_manager.h"
#include "services/ads/advert_sdk.h"
#include "services/bridge/bridge_manager.h"
#include "services/analytics/analytics_handler.h"
#include "services/analytics/attribution_handler.h"
#include "services/analytics/engine_analytics_handler.h"
#include "services/facebook_handler.h"
#include "services/analytics/general_analytics_handler.h"
#include "services/analytics/track_installs_handler.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/game_data_handler.h"
#include "services/game_services_handler.h"
#include "services/login_handler.h"
#include "services/rate_pop_handler.h"
#include "services/social/facebook_request_friends_handler.h"
#include "services/plugin_manager.h"
#include "services/menu_ad_handler.h"
#include "services/promo/download_mini_games_task.h"
#include "services/promo/slider_menu_ad_handler.h"
#include "services/promo/vantry_ad_handler.h"
#include "services/server_data_handler.h"
#include "services/services_address.h"
#include "ui/menus/loading_behaviour.h"
#include "ui/menus/menu_handler.h"
#include "ui/menus/pops_manager.h"
#include "ui/transitions/grow_in.h"

namespace app {

void ResetGameState() {
    // Level play.
    UIManager::_bulletcount = 0;
    // Statics outlive the engine: a score of 3 left here would still be 3 when the next engine is
    // made.
    mGameManager::localScore = 0;
    GameVar::GameControlles = 0;
    UI_Handler::mi_FailCount = 0;
    SessionEvents::Reset();
    MyGamePrefs::Count_BodyShot = 0;
    MyGamePrefs::Count_HeadShot = 0;
    MyGamePrefs::Gun_Index = 0;
    // Shooting and the bullet camera.
    AS_BulletHiter::OnShootEvent.Clear();
    // Subscribers from the closed run may be gone by now, and raising an event that still lists
    // them would call into destroyed objects. BulletController has events of the same names, but
    // they are separate and need their own clearing.
    AS_BulletHiter::OnBulletMissEvent.Clear();
    BulletController::OnShootEvent.Clear();
    BulletController::OnBulletMissEvent.Clear();
    // A run can be closed in the middle of a shot with any of these three still true.
    PlayerMovements::canIShoot = false;
    PlayerMovements::isAimOver = false;
    PlayerMovements::isFingerStatic = false;
    MoveFinalCam::LookingObject.Reset();
    // The start value is not zero for every field: these two begin at 1, so resetting the block to
    // zeros would give the next run different time steps.
    AS_ActionCamera::initialFixedTimeStep = 1.0f;
    AS_ActionCamera::initialDeltaTimeStep = 1.0f;
    AP_BulletFollowPreset::SlowEffectValue = 0.0f;
    // Empty braces give a default-constructed value, which drops whatever the last run stored in
    // these two.
    MainCameraController::gameRoutine = {};
    MainCameraController::direction = {};
    weaponSway::doaim = false;
    AS_Bullet::ignoreWalkThru = 0;
    AS_Bullet::TheBultGngToHitAnim = false;
    AS_Bullet::TheBulletHtAnim = false;
    // The values here have to agree with the ones the fields are defined with. If one is changed
    // in a single place, the first run of a process and the later ones begin differently.
    CameraController::_targetFieldOfView = 60.0f;
    CameraController::speed = 20.0f;
    Gun::TempboolMove = false;
    // Targets.
    gStatus::ForTheIntroLevelAnimDead = false;
    // Menus and services.
    LoadingBehaviour::loadingTime = 10.0f;
    // The subject has a start text, so it is assigned again, while the body starts empty and is
    // only cleared.
    PopsManager::subject = "Steady Aim";
    PopsManager::body.clear();
    PluginManager::OnLevelCompletedAdShown.Clear();
    PluginManager::OnCompleteAdLevelDone.Clear();
    PluginManager::OnLevelFailedAdShown.Clear();
    PluginManager::OnPauseAdShown.Clear();
    // The start value of both preferences is -1, so 0 would not count as a fresh state.
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    ADManager::OnInterstitialReady.Clear();
    ADManager::OnRewardedVideoReady.Clear();
    BridgeManager_Vantry::OnSpinVideoRewarded.Clear();
    // Without this, a run that switched adverts off would leave them off for the next one.
    ads::AdvertSettings::advertsOff = false;
    // The instances, which their owners clear when destroyed; a harness closed mid-frame may
    // leave one behind.
    UIManager::instanceRef = nullptr;
    // The pointers are only set to null, not deleted, because the objects are not owned through
    // them. One left over would pass a null check in the next run while pointing at a destroyed
    // object.
    UI_Handler::_instance = nullptr;
    LevelManager::levelManager = nullptr;
    GameVar::myScript = nullptr;
    Spin::instance = nullptr;
    tweening::Tweening = nullptr;
    congoTween::congo = nullptr;
    GunSelection::instance = nullptr;
    ZoomScript::myScript = nullptr;
    CameraController::myScript = nullptr;
    Menu_Handler::_instance = nullptr;
    PopsManager::inst = nullptr;
    FrontEndMenu::instance = nullptr;
    Sound_Manager::_instance = nullptr;
    SoundControl::_instance = nullptr;
    SoundController::Static = nullptr;
    // The master toggle lives for one run of the app: every start begins with sound on.
    Sound_Pref::Sound = true;
    // A bad stored setting is reported again by a new run.
    ForgetReportedSettings();
    PluginManager::Instance = nullptr;
    TimeManager::sharedInstance = nullptr;
    DailyReward::dailyReward = nullptr;
    ServerDataHandler::Instance = nullptr;
    GameDataHandler::Instance = nullptr;
    RatePopHandler::Instance = nullptr;
    FacebookRequestFriendsHandler::Instance = nullptr;
    // Both are static as well, so an entry set during one run would otherwise still be there for
    // the next.
    ServicesAddress::override_.clear();
    ServicesAddress::fromScene_.clear();
    ADManager::_instance = nullptr;
    VantryLibHandler_Vantry::Instance = nullptr;
    BridgeManager_Vantry::Instance = nullptr;
    // The cross-promotion: the menu advert shows once per run.
    MenuAdHandler_Vantry::isAdLoaded = false;
    // The count and the event belong to the class and not to one task, so they do not go away with
    // the tasks of the closed run.
    DownloadMiniGamesTask::count = 0;
    DownloadMiniGamesTask::OnListInstalled.Clear();
    VantryAdHandler_Vantry::Instance = nullptr;
    SliderMenuAdHandler::Instance = nullptr;
    AnalyticsHandler_Vantry::Instance = nullptr;
    GeneralAnalyticsHandler_Vantry::Instance = nullptr;
    EngineAnalyticsHandler_Vantry::Instance = nullptr;
    AttributionHandler::Instance = nullptr;
    TrackInstallsHandler::Instance = nullptr;
    // Sign-in and the game services.
    LoginHandler::Instance = nullptr;
    // The events are static members beside the instance pointer, so setting the pointer to null
    // does not remove their subscribers. Each one is emptied by itself.
    LoginHandler::Authenticated.Clear();
    LoginHandler::AuthenticateFailed.Clear();
    LoginHandler::Share.Clear();
    LoginHandler::LoadPicture.Clear();
    LoginHandler::LoadName.Clear();
    FacebookHandler_Vantry::Instance = nullptr;
    // These mirror the five events of LoginHandler but are separate objects with their own
    // subscriber lists, so clearing one set leaves the other as it was. An event added to either
    // class needs its own line.
    FacebookHandler_Vantry::FacebookAuthenticated.Clear();
    FacebookHandler_Vantry::FacebookAuthenticateFailed.Clear();
    FacebookHandler_Vantry::FacebookShare.Clear();
    FacebookHandler_Vantry::FacebookLoadPicture.Clear();
    FacebookHandler_Vantry::FacebookLoadName.Clear();
    GameServicesHandler::Instance = nullptr;
    GameServicesHandler::SignedIn.Clear();
    // The two screen events sit on GameServicesClient, not on the handler above, so they are easy
    // to miss when the handler's own statics change.
    GameServicesClient::LeaderboardsScreen.Clear();
    GameServicesClient::AchievementsScreen.Clear();
}

}  // namespace app
