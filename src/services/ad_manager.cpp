#include "services/ad_manager.h"

ADManager* ADManager::Instance() {
    if (!_instance) {
        engine::Engine* e = engine::Engine::TryCurrent();
        if (ADManager* found = e ? e->FindObjectOfType<ADManager>() : nullptr) {
            _instance = found;
            DontDestroyOnLoad(&found->gameObject());
        }
    }
    return _instance;
}

void ADManager::Awake() {
    if (!_instance) {
        _instance = this;
        DontDestroyOnLoad(&gameObject());
    } else if (_instance != this) {
        Destroy(&gameObject());
    }
}

void ADManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// No advertising network is wired yet: an interstitial shows nothing.
void ADManager::ShowInterstitial() { engine::Debug::Log("ShowInterstitial"); }

void ADManager::ShowRewardedVideo(CompleteMethod completeMethod) {
    if (!rewardedAdLoaded) {
        // A video already on screen keeps its reward; this call's is not kept for later.
        RequestRewardBasedVideo();
        return;
    }
    Reward = std::move(completeMethod);
    rewardedAdLoaded = false;
    engine::Debug::Log("HandleRewardedAdOpening event received");
}

// No advertising network is wired yet: the request is made and no video arrives.
void ADManager::RequestRewardBasedVideo() { engine::Debug::Log("RequestRewardBasedVideo"); }

void ADManager::HandleRewardedAdLoaded() {
    engine::Debug::Log("HandleRewardedAdLoaded event received");
    rewardedAdLoaded = true;
}

// One reward per video shown: the callback is spent before it runs.
void ADManager::HandleUserEarnedReward() {
    CompleteMethod earned = std::move(Reward);
    Reward = nullptr;
    if (earned) earned();
}

void ADManager::HandleRewardedAdClosed() {
    engine::Debug::Log("HandleRewardedAdClosed event received");
    Reward = nullptr;
    RequestRewardBasedVideo();
}

void ADManager::Reflect(engine::TypeBuilder<ADManager>& t) {
    t.Method("ShowInterstitial", &ADManager::ShowInterstitial)
        .Method("RequestRewardBasedVideo", &ADManager::RequestRewardBasedVideo)
        .Method("HandleRewardedAdLoaded", &ADManager::HandleRewardedAdLoaded)
        .Method("HandleUserEarnedReward", &ADManager::HandleUserEarnedReward)
        .Method("HandleRewardedAdClosed", &ADManager::HandleRewardedAdClosed);
}
