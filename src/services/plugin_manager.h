#pragma once
// The service layer's facade on the persistent "PluginManager" object: the start-up chain
// (connectivity, documents, server time, version check, then "BaseScene" and the next scene),
// the advert steps that sit between a level's result popup and its result panel, and the
// forwards to the native bridge.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/core.h"
#include "services/analytics/analytics_handler.h"
#include "services/bridge/native_types.h"
#include "services/server_data.h"
#include "services/server_time.h"

// Where a rewarded video asked for through the scheduler was shown; only SPINREWARD pays here.
enum class RewardType_Vantry : int {
    Revive = 0, DoubleReward = 1, CASH = 2, SPINREWARD = 3, cash2 = 4, REVIVE = 5, Unlock = 6, WatchToResume = 7,
    CoinsInGame = 8
};

class PluginManager : public engine::Component {
public:
    static inline PluginManager* Instance = nullptr;

    // Where the advert steps hand the flow back to the game, which subscribes to them: the
    // services know nothing of the panels they lead to.
    static inline engine::Event<> OnLevelCompletedAdShown;  // the finish cheer
    static inline engine::Event<> OnCompleteAdLevelDone;    // the level-complete panel in place of the popup
    static inline engine::Event<> OnLevelFailedAdShown;     // the failure music and the level-fail panel
    static inline engine::Event<> OnPauseAdShown;           // the pause panel in place of the instruction

    // The advert scheduler: a network chosen by rotation over the documents' lists, and the
    // request state of each kind (NONE, LOADING, NEWREQUEST, or the network whose advert is ready).
    ADS LoadedAd = ADS::NONE;
    int RequestInterstitialIndex = 0;
    ADS LoadedRewardedAd = ADS::NONE;
    int RewardedVideoAdIndex = 0;
    int RewardedVideoAdsCount = 0;
    RewardType_Vantry RewardPlacement = RewardType_Vantry::Revive;
    // Shared by the whole run, never stored.
    static inline int RotationInterstitialAdsPreference = -1;
    static inline int RotationRewardedAdsPreference = -1;
    // The longest a result panel waits behind a delayed interstitial, whatever the documents say.
    static constexpr float kMaxResultAdDelay = 5.0f;

    void RequestInterstitial();
    void RequestInterstitial(int index);
    void RequestRotationInterstitialAd();
    void RequestRewardedVideoAd();
    void RequestRewardedVideoAd(int index);
    void RequestRotationRewardedAd();
    void ShowInterstialAd();
    // Toasts why when no video can show; otherwise shows one for the placement.
    void ShowRewardedVideoAd(RewardType_Vantry placement);
    // The delayed result steps (the index is not read): wait the documents' delay, then go on.
    engine::Routine ShowLevelCompletedInterstitialAd(int index);
    engine::Routine ShowLevelFailedInterstitialAd(int index);
    // The native layer's answers about a rewarded video.
    void OnRewardedVideoFinished();
    void OnRewardVideoMiddleClosed();
    void OnNoAdsFound();
    // Interstitial, finish cheer, then the level-complete panel in place of the current popup.
    void ShowLevelCompletedInterstitialAd();
    // Interstitial, failure music, then the level-fail panel.
    void ShowLevelFailedInterstitialAd();
    void OnCompleteAdLevel();
    // Interstitial, then the pause panel in place of the instruction.
    void ShowPauseToHomeInterstitalAd();
    // The maker's other apps in the store: a package identifier when it holds a ".", else a
    // publisher name.
    void MoreGames();

    // Rating and sharing. The native dialogs wait for the configuration; the level forms also
    // need the level to be one the configuration names (and, to rate, a loaded save record of
    // a player who has not rated yet).
    void ShowRatePopUp();
    void ShowRatePopUp(int levelNumber);
    void ShowSharePopUp();
    void ShowSharePopUp(int levelNumber);
    // Rating is offered after this level: enabled and named by the loaded configuration, with
    // the save record loaded and the player not rated yet.
    static bool RateOfferDue(int levelNumber);
    // This app's page in the store.
    void RateUS();
    // The one rated state: the save record's flag, mirrored in the preference "RATED" (either
    // one set counts, so a lost save file does not ask a rated player again).
    static bool IsRated();
    // Sets both and writes the save record at once.
    static void SetRated();

    std::string moreGames = "Steady Aim Studio";

    // The start-up chain runs only on the copy in the start-up scene; a copy in another scene
    // (a developer start straight into a level or the menu) reads the packaged documents.
    bool runsStartup = false;
    std::string CommonDataURL = "/config/CommonData.json";
    std::string BaseDataURL = "/config/BaseData.json";
    bool isPotraitGame = false;
    std::string NextScene = "UIScene";
    bool isInternetAvailable = false;
    // The services layer is up and its start-up probe answered.
    static bool IsOnline() { return Instance && Instance->isInternetAvailable; }
    // The services server (a per-build setting; the --services option replaces it).
    std::string servicesAddress;
    // Where the exit page's picture (`BaseData.ExitGame.gameLink`) is kept once downloaded.
    std::string gameExitTexture;
    DateTime currentDateTime{};

    void Start() override;

    // The start-up clock value plus the real time since.
    DateTime CurrentDateTime() const;
    // The time service's form ("05-11-2020#13:07:09"); none for any other text.
    static std::optional<DateTime> StringToDateTime(const std::string& dateType);
    // Writes sample documents to the log, for whoever sets up a server.
    void CreateDefaultServerJSON();
    engine::Routine HitServer();

    // The continuation when the update dialog is cancelled (or the app comes back to it).
    void OnUpdateVersionCancel();
    void OnServerDataLoaded();
    void CheckGameUpdatedVersion();
    void StartupInitializeTasks() { CheckGameUpdatedVersion(); }
    void ContinueToGame();
    void LoadNextScene();
    void OnVantryAdLoaded() { LoadNextScene(); }
    void OnAdmobInitialized() { LoadNextScene(); }
    void OnDataLoaded();

    // Analytics events, forwarded to the fan-out when it exists.
    void SetReachedPage(AnalyticsHandler_Vantry::Page page);
    void SetReachedPage(AnalyticsHandler_Vantry::Page page, int levelNo);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(const std::string& page, int levelNo);

    // Forwards to the native bridge; nothing without one.
    void ShowToast(const std::string& msg);
    engine::Routine ShowDelayToast(float Delaytime, std::string msg);
    void ShowLoading();
    void DismissLoading();
    void NativeShare(::NativeShare nativeShare);
    // The back key's in-game exit (exitPageAdType 2) with no page to answer it: hides the
    // more-games corner and asks the native way.
    void ExitPage();

    // Sign-in, leaderboards, achievements and the cloud save (plugin_manager_sign_in.cpp).
    void ShowLeaderboard();
    void ShowAcheivments();
    // Signs out when signed in to the game services, else signs in silently.
    void GoogleSignIn();
    void GoogleSignInOnStart();
    void UnlockAchievment(const std::string& id);
    // A share of an achievement done, in percent; 100 unlocks it.
    void ReportAchievementProgress(const std::string& id, double progress);
    void PushScoreToLeaderboard(const std::string& id, int64_t score);
    void Login(int loginType);
    void OnSignIn(bool isSignIn);
    void OnSignOut(bool isSignIn);
    // The start-up's cloud sync; then runs when it is done, however it went.
    void SyncCloudSave(std::function<void()> then);
    // Where the start-up hands over: the login scene until the player has signed in with the
    // social network, then `NextScene`.
    std::string SceneAfterStartUp() const;

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<PluginManager>& t);

private:
    void OnConnectivity(bool isConnected);
    void OnInterstitialReady();
    void OnRewardedVideoReady();
    float startedAt_ = 0.0f;  // real time when the clock value was taken
};
