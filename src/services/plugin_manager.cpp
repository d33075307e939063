/*
 * Keeps one live services object for the whole run and passes the game's advert requests to
 * ADManager. Awake makes the first copy the Instance and adds its listeners; a later copy is
 * switched off and destroyed, and OnDestroy undoes the set-up for the live one alone. The Show
 * methods raise their events whether or not an advert manager is there, so a game that waits for
 * them can go on. MoreGames opens a link taken from the documents or from the build's setting.
 */
#include "services/plugin_manager.h"

#include "platform/app/application.h"
#include "services/ad_manager.h"
#include "services/server_data_handler.h"
#include "services/store_links.h"

void PluginManager::Awake() {
    if (!Instance) {
        Instance = this;
        // The object outlives its scene, so loading that scene again wakes a second copy, which
        // takes the branch below.
        DontDestroyOnLoad(&gameObject());
        // Added for the live copy only; listeners on a duplicate would handle each advert event
        // twice.
        ADManager::OnInterstitialReady.Add(this, &PluginManager::OnInterstitialReady);
        ADManager::OnRewardedVideoReady.Add(this, &PluginManager::OnRewardedVideoReady);
        engine::Debug::Log(engine::Application::PersistentDataPath());
    } else if (Instance != this) {
        // Switched off first, so the copy's other services never start beside the live ones.
        gameObject().SetActive(false);
        Destroy(&gameObject());
    }
}

void PluginManager::OnDestroy() {
    // A duplicate must leave Instance and the live copy's listeners alone when it is destroyed; it
    // added none of its own.
    if (Instance != this) return;
    Instance = nullptr;
    ADManager::OnInterstitialReady.Remove(this, &PluginManager::OnInterstitialReady);
    ADManager::OnRewardedVideoReady.Remove(this, &PluginManager::OnRewardedVideoReady);
}

void PluginManager::ShowLevelCompletedInterstitialAd() {
    engine::Debug::Log("Plugin ad not null");
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    // Two events follow a completed level, in this order: OnLevelCompletedAdShown, then
    // OnCompleteAdLevelDone. Both come after the request for the advert, and neither depends on
    // its result.
    OnLevelCompletedAdShown.Raise();
    OnCompleteAdLevel();
}

// Also bound by name in Reflect, so the second event can be raised without asking for an advert.
void PluginManager::OnCompleteAdLevel() { OnCompleteAdLevelDone.Raise(); }

void PluginManager::ShowLevelFailedInterstitialAd() {
    engine::Debug::Log("Plugin ad not null");
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    // A failed level raises this one event and has no counterpart to OnCompleteAdLevel.
    OnLevelFailedAdShown.Raise();
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    OnPauseAdShown.Raise();
}

// The documents' target once they are loaded; until then the build's own.
void PluginManager::MoreGames() {
    const ServerDataHandler* documents = ServerDataHandler::Instance;
    // Three things must hold: the handler exists, it has finished loading, and its target is not
    // empty. Loaded documents with an empty MoreGames therefore still lead to the build's
    // moreGames.
    const bool loaded = documents && documents->isInitilized && !documents->CommonData.MoreGames.empty();
    std::string why;
    // When no link can be made from the target, nothing is opened and the reason left in why is
    // logged.
    if (const auto link = MoreGamesLink(loaded ? documents->CommonData.MoreGames : moreGames, why))
        engine::Application::OpenURL(*link);
    else
        engine::Debug::LogError("MoreGames: " + why);
}

// The strings are the names by which fields and methods are reached from outside, so a renamed
// member can keep its string. The casts pick the overload without parameters, since the bare
// address of an overloaded method would be ambiguous.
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
        .Method("RateUS", &PluginManager::RateUS)
        .Method("RequestInterstitial", static_cast<void (PluginManager::*)()>(&PluginManager::RequestInterstitial))
        .Method("RequestRewardedVideoAd", static_cast<void (PluginManager::*)()>(&PluginManager::RequestRewardedVideoAd))
        .Method("ShowLevelCompletedInterstitialAd", static_cast<void (PluginManager::*)()>(&PluginManager::ShowLevelCompletedInterstitialAd))
        .Method("ShowLevelFailedInterstitialAd", static_cast<void (PluginManager::*)()>(&PluginManager::ShowLevelFailedInterstitialAd))
        .Method("OnCompleteAdLevel", &PluginManager::OnCompleteAdLevel)
        .Method("ShowPauseToHomeInterstitalAd", &PluginManager::ShowPauseToHomeInterstitalAd)
        .Method("RequestRotationInterstitialAd", &PluginManager::RequestRotationInterstitialAd)
        .Method("RequestRotationRewardedAd", &PluginManager::RequestRotationRewardedAd)
        .Method("ShowInterstialAd", &PluginManager::ShowInterstialAd)
        .Method("OnRewardedVideoFinished", &PluginManager::OnRewardedVideoFinished)
        .Method("OnRewardVideoMiddleClosed", &PluginManager::OnRewardVideoMiddleClosed)
        .Method("OnNoAdsFound", &PluginManager::OnNoAdsFound)
        .Method("ShowLeaderboard", &PluginManager::ShowLeaderboard)
        .Method("ShowAcheivments", &PluginManager::ShowAcheivments)
        .Method("GoogleSignIn", &PluginManager::GoogleSignIn)
        .Method("GoogleSignInOnStart", &PluginManager::GoogleSignInOnStart)
        .Method("Login", &PluginManager::Login);
}
