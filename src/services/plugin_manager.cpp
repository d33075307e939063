#include "services/plugin_manager.h"

#include "platform/app/application.h"
#include "services/ad_manager.h"

void PluginManager::Awake() {
    if (!Instance) {
        Instance = this;
        DontDestroyOnLoad(&gameObject());
        engine::Debug::Log(engine::Application::PersistentDataPath());
    } else if (Instance != this) {
        // Switched off first, so the copy's other services never start beside the live ones.
        gameObject().SetActive(false);
        Destroy(&gameObject());
    }
}

void PluginManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Requests wait for the advert networks; nothing is loaded yet.
void PluginManager::RequestInterstitial() {}
void PluginManager::RequestRewardedVideoAd() {}

void PluginManager::ShowLevelCompletedInterstitialAd() {
    engine::Debug::Log("Plugin ad not null");
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    OnLevelCompletedAdShown.Raise();
    OnCompleteAdLevel();
}

void PluginManager::OnCompleteAdLevel() { OnCompleteAdLevelDone.Raise(); }

void PluginManager::ShowLevelFailedInterstitialAd() {
    engine::Debug::Log("Plugin ad not null");
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    OnLevelFailedAdShown.Raise();
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    OnPauseAdShown.Raise();
}

void PluginManager::MoreGames() {
    if (moreGames.empty()) return;
    bool package = moreGames.find('.') != std::string::npos;
    engine::Application::OpenURL(package ? "market://details?id=" + moreGames : "market://search?q=pub:" + moreGames);
}

void PluginManager::Reflect(engine::TypeBuilder<PluginManager>& t) {
    t.Field("moreGames", &PluginManager::moreGames)
        .Field("runsStartup", &PluginManager::runsStartup)
        .Field("CommonDataURL", &PluginManager::CommonDataURL)
        .Field("BaseDataURL", &PluginManager::BaseDataURL)
        .Field("isPotraitGame", &PluginManager::isPotraitGame)
        .Field("NextScene", &PluginManager::NextScene)
        .Field("servicesAddress", &PluginManager::servicesAddress)
        .Method("OnUpdateVersionCancel", &PluginManager::OnUpdateVersionCancel)
        .Method("OnServerDataLoaded", &PluginManager::OnServerDataLoaded)
        .Method("CheckGameUpdatedVersion", &PluginManager::CheckGameUpdatedVersion)
        .Method("StartupInitializeTasks", &PluginManager::StartupInitializeTasks)
        .Method("ContinueToGame", &PluginManager::ContinueToGame)
        .Method("LoadNextScene", &PluginManager::LoadNextScene)
        .Method("OnVantryAdLoaded", &PluginManager::OnVantryAdLoaded)
        .Method("OnAdmobInitialized", &PluginManager::OnAdmobInitialized)
        .Method("OnDataLoaded", &PluginManager::OnDataLoaded)
        .Method("CreateDefaultServerJSON", &PluginManager::CreateDefaultServerJSON)
        .Method("MoreGames", &PluginManager::MoreGames)
        .Method("RequestInterstitial", &PluginManager::RequestInterstitial)
        .Method("RequestRewardedVideoAd", &PluginManager::RequestRewardedVideoAd)
        .Method("ShowLevelCompletedInterstitialAd", &PluginManager::ShowLevelCompletedInterstitialAd)
        .Method("ShowLevelFailedInterstitialAd", &PluginManager::ShowLevelFailedInterstitialAd)
        .Method("OnCompleteAdLevel", &PluginManager::OnCompleteAdLevel)
        .Method("ShowPauseToHomeInterstitalAd", &PluginManager::ShowPauseToHomeInterstitalAd)
        .Method("ShowLeaderboard", &PluginManager::ShowLeaderboard)
        .Method("ShowAcheivments", &PluginManager::ShowAcheivments)
        .Method("GoogleSignIn", &PluginManager::GoogleSignIn)
        .Method("GoogleSignInOnStart", &PluginManager::GoogleSignInOnStart)
        .Method("Login", &PluginManager::Login);
}
