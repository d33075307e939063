/*
 * Decides whether the menu advert shows, then leads on to the next scene. LoadMenuAd checks the
 * documents and LoadAd picks an entry; LoadVantryAd opens the panel, or hands over when there is
 * no picture. An open panel waits for Close, which comes from a button, the back stack or the
 * app's return from a pause. LoadSaveAndGo then loads the save, syncs it with the cloud when
 * online, and ends in LoadGameScene. When offline, Start goes to LoadGameScene directly.
 */
#include "services/menu_ad_handler.h"

#include <algorithm>

#include "platform/app/application.h"
#include "services/ad_manager.h"
#include "services/bridge/stack_manager.h"
#include "services/game_data_handler.h"
#include "services/main_thread.h"
#include "services/plugin_manager.h"
#include "services/promo/promo_files.h"
#include "services/promo/vantry_ad_handler.h"
#include "services/server_data_handler.h"

namespace {

// The panel's record is pushed and removed under this one name, so both places must use it.
constexpr const char* kBackRecord = "MenuAdHandler_Vantry";

// Null until the documents are loaded; callers treat that as no advert.
const CommonData* Documents() {
    const ServerDataHandler* data = ServerDataHandler::Loaded();
    return data ? &data->CommonData : nullptr;
}

}  // namespace

void MenuAdHandler_Vantry::Start() {
    if (MenuAd) MenuAd->SetActive(false);
    if (!PluginManager::IsOnline()) return LoadGameScene();
    LoadMenuAd();
}

void MenuAdHandler_Vantry::LoadMenuAd() {
    // An app is excluded when its own identifier is in the documents' list. isAdLoaded is static,
    // so it outlives this scene and a second visit in the same run passes straight on.
    const CommonData* documents = Documents();
    const bool excluded = documents && std::ranges::find(documents->MenuAd.excludeMenuAds,
                                                         engine::Application::Identifier()) !=
                                           documents->MenuAd.excludeMenuAds.end();
    // The documents were read, so ServerDataHandler::Instance is there.
    if (!documents || excluded || isAdLoaded) return LoadSaveAndGo();
    TotalAdsCount = static_cast<int>(ServerDataHandler::Instance->BaseData.MenuAds.size());
    LoadAd(PresentAdIndex);
}

// TotalAdsCount must already hold this list's size, as it is the bound tested before each access.
// With the list ADMOB, VANTRY and build index 1, entry 0 is passed over and entry 1 shows. In a
// scene with another index the loop stops at ADMOB, which is not VANTRY, so the game goes on
// without an advert.
void MenuAdHandler_Vantry::LoadAd(int AdIndex) {
    PresentAdIndex = AdIndex;
    const std::vector<ADS>& ads = ServerDataHandler::Instance->BaseData.MenuAds;
    // Entries this scene cannot show are passed over; a list that leads to no advert hands over.
    while (PresentAdIndex < TotalAdsCount && ads[static_cast<size_t>(PresentAdIndex)] == ADS::ADMOB &&
           engine::SceneManager::GetActiveScene().buildIndex == 1)
        ++PresentAdIndex;
    if (PresentAdIndex < TotalAdsCount && ads[static_cast<size_t>(PresentAdIndex)] == ADS::VANTRY) {
        // Set before the picture is looked for, so a missing picture also uses up this run's
        // advert.
        isAdLoaded = true;
        StartCoroutine(LoadVantryAd());
        return;
    }
    LoadSaveAndGo();
}

engine::Routine MenuAdHandler_Vantry::LoadVantryAd() {
    // Documents() is dereferenced unchecked: LoadMenuAd has already tested it on the way here.
    const std::string package = Documents()->MenuAd.VantryAd.PackageName;
    // Only the picture of the app this advert promotes: an older one would send the player to
    // the wrong store page.
    if (VantryAdHandler_Vantry::HasMenuAdPictureOf(package) && !Promo::IsInstalled(package))
        menuAdTexture = Promo::ReadPicture(Promo::kMenuAdFile);
    if (!menuAdTexture || !MenuAd || !menuAd) {
        // Queued, not called directly, so the hand-over runs from the MainThread executor after
        // this coroutine has let go.
        MainThread::Call([self = engine::Ref<MenuAdHandler_Vantry>(this)] {
            if (self) self->LoadSaveAndGo();
        });
        co_return;
    }
    menuAd->picture = menuAdTexture;
    MenuAd->SetActive(true);
    // The back stack may keep this record longer than the component lives, hence the Ref and its
    // check.
    callMethod = CallMethod::Closing(kBackRecord, [self = engine::Ref<MenuAdHandler_Vantry>(this)] {
        if (self) self->Close();
    });
    if (StackManager* stack = StackManager::Current()) stack->Push(callMethod);
}

void MenuAdHandler_Vantry::LoadSaveAndGo() {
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
    // Close, a resume and the end of the sync can each lead here; the first one wins, so the scene
    // is loaded once.
    if (leaving_) return;
    leaving_ = true;
    const ServerDataHandler* data = ServerDataHandler::Instance;
    const GameDataHandler* save = GameDataHandler::Instance;
    // Any difference in version starts the download, not just a higher number. It runs on the
    // advert handler because this object's scene is about to be replaced.
    if (PluginManager::IsOnline() && data && save && VantryAdHandler_Vantry::Instance &&
        data->CommonData.MiniMoreGames.version != save->GameData.miniMoregamesVersion)
        VantryAdHandler_Vantry::Instance->StartCoroutine(VantryAdHandler_Vantry::Instance->DownloadMiniMoreGames());
    const PluginManager* plugin = PluginManager::Instance;
    // Without a plugin object or a NextScene, the scene is "UIScene".
    engine::SceneManager::LoadScene(plugin && !plugin->NextScene.empty() ? plugin->SceneAfterStartUp() : "UIScene");
}

void MenuAdHandler_Vantry::OnAdClick() {
    if (const CommonData* documents = Documents()) Promo::OpenStorePage(documents->MenuAd.VantryAd.PackageName);
}

void MenuAdHandler_Vantry::Close() {
    // Removed by name, so it works whichever way the panel is closed and leaves no back entry for
    // a panel that is gone.
    if (StackManager* stack = StackManager::Current()) stack->Remove(kBackRecord);
    LoadSaveAndGo();
    DisableMenuAd();
}

void MenuAdHandler_Vantry::DisableMenuAd() {
    if (MenuAd) MenuAd->SetActive(false);
}

// The player came back from the store page the advert opened: the game goes on.
void MenuAdHandler_Vantry::OnApplicationPause(bool paused) {
    // The panel's visibility is the test, so a resume without an advert does not start the
    // hand-over.
    if (!paused && MenuAd && MenuAd->ActiveInHierarchy()) Close();
}

void MenuAdHandler_Vantry::ShowInterstitial() {
    if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
}

void MenuAdHandler_Vantry::ShowRewardedVideo() {
    if (ADManager::_instance) ADManager::_instance->ShowRewardedVideo({});
}

void MenuAdHandler_Vantry::RequestInterstitial() {
    if (PluginManager::Instance) PluginManager::Instance->RequestInterstitial();
}

void MenuAdHandler_Vantry::Purchase() {
    if (PluginManager::Instance) PluginManager::Instance->NativeShare(::NativeShare::COMMON);
}

void MenuAdHandler_Vantry::Reflect(engine::TypeBuilder<MenuAdHandler_Vantry>& t) {
    t.Field("MenuAd", &MenuAdHandler_Vantry::MenuAd)
        .Field("menuAd", &MenuAdHandler_Vantry::menuAd)
        .Field("PresentAdIndex", &MenuAdHandler_Vantry::PresentAdIndex)
        .Field("TotalAdsCount", &MenuAdHandler_Vantry::TotalAdsCount)
        .Method("LoadGameScene", &MenuAdHandler_Vantry::LoadGameScene)
        .Method("Close", &MenuAdHandler_Vantry::Close)
        .Method("OnAdClick", &MenuAdHandler_Vantry::OnAdClick)
        .Method("ShowInterstitial", &MenuAdHandler_Vantry::ShowInterstitial)
        .Method("ShowRewardedVideo", &MenuAdHandler_Vantry::ShowRewardedVideo)
        .Method("RequestInterstitial", &MenuAdHandler_Vantry::RequestInterstitial)
        .Method("Purchase", &MenuAdHandler_Vantry::Purchase);
}
