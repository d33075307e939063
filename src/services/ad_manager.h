#pragma once
// The advert wrapper the game's panels call directly: a banner, an interstitial and a rewarded
// video of the advertising SDK, each requested again when it has been shown or has failed. A
// rewarded video hands its reward to the callback the caller supplies, once, and only when the
// SDK says the reward was earned.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "services/ads/advert_sdk.h"
#include "services/ads/retry_backoff.h"

class ADManager : public engine::Component {
public:
    using CompleteMethod = std::function<void()>;
    enum class AdPosition { Top = 0, Bottom = 1 };

    static inline ADManager* _instance = nullptr;

    AdPosition BannerPosition = AdPosition::Bottom;
    // The SDK's test units instead of the production ones.
    bool TestADS = false;
    // The units of each kind, settings of the build; the first frame picks one set by TestADS.
    std::string productionBannerID, productionInterstitialID, productionRewardedVideoID;
    std::string testBannerID, testInterstitialID, testRewardedVideoID;
    std::string bannerID, interstitialID, rewardedVideoID;

    std::unique_ptr<ads::BannerView> bannerView;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    std::unique_ptr<ads::RewardedAd> rewardedAd;
    // The completion callback of the rewarded video being shown.
    CompleteMethod Reward;
    // A rewarded video has loaded and waits to be shown.
    bool rewardedAdLoaded = false;

    // Raised when a kind's advert is ready to show, for the scheduler's request states.
    static inline engine::Event<> OnInterstitialReady;
    static inline engine::Event<> OnRewardedVideoReady;

    // The instance; when none has registered yet, the one found in the loaded scenes.
    static ADManager* Instance();

    void ShowInterstitial();
    // Shows the loaded video, whose earned reward calls completeMethod once; with none loaded,
    // requests one and forgets completeMethod, so nothing is paid for a video never shown.
    // closedUnpaid runs instead when the video closes without its reward.
    void ShowRewardedVideo(CompleteMethod completeMethod, CompleteMethod closedUnpaid = nullptr);
    void ShowBanner();
    void HideBanner();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    static ads::AdRequest CreateAdRequest() { return {}; }

    // The SDK's events.
    void HandleAdLoaded();
    void HandleFailedToReceiveAd(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeavingApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();

    // The waits before each kind's next try after a failed load.
    const ads::RetryBackoff& BannerRetry() const { return bannerRetry_; }
    const ads::RetryBackoff& InterstitialRetry() const { return interstitialRetry_; }
    const ads::RetryBackoff& RewardedRetry() const { return rewardedRetry_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<ADManager>& t);

private:
    // Whether a kind may be requested now: its unit is good, its object is neither loading nor
    // loaded nor showing, and no retry is waiting.
    bool MayRequest(const ads::AdObject* current, const ads::RetryBackoff& retry, const std::string& unit) const;
    void WatchLoad(ads::AdEvents& events, ads::RetryBackoff& retry, void (ADManager::*loaded)(),
                   void (ADManager::*failed)(const std::string&), engine::Event<>* ready);
    void RetryWhenDue(ads::RetryBackoff& retry, void (ADManager::*request)());
    // An object replaced inside one of its own events lives until the next frame.
    template <class Ad>
    void Renew(std::unique_ptr<Ad>& slot, std::unique_ptr<Ad> fresh);
    void ChooseUnits();

    ads::RetryBackoff bannerRetry_, interstitialRetry_, rewardedRetry_;
    std::vector<std::shared_ptr<void>> retired_;
    CompleteMethod closedUnpaid_;
    bool earned_ = false;
};
