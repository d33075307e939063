#pragma once
// The advert wrapper the game's panels call directly: interstitials and rewarded videos.
// A rewarded video hands its reward to the callback the caller supplies.

#include <functional>

#include "platform/core/core.h"

class ADManager : public engine::Component {
public:
    using CompleteMethod = std::function<void()>;

    static inline ADManager* _instance = nullptr;
    // The completion callback of the rewarded video being shown.
    CompleteMethod Reward;
    // A rewarded video has loaded and waits to be shown.
    bool rewardedAdLoaded = false;

    // The instance; when none has registered yet, the one found in the loaded scenes.
    static ADManager* Instance();

    void ShowInterstitial();
    // Shows the loaded video, whose reward later calls completeMethod once; with none loaded,
    // requests one and forgets completeMethod, so nothing is paid for a video never shown.
    void ShowRewardedVideo(CompleteMethod completeMethod);
    void RequestRewardBasedVideo();

    // The advert network's rewarded-video events.
    void HandleRewardedAdLoaded();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<ADManager>& t);
};
