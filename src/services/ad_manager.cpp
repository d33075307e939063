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

// No video is loaded yet, so nothing shows and the reward waits in Reward.
void ADManager::ShowRewardedVideo(CompleteMethod completeMethod) { Reward = std::move(completeMethod); }

void ADManager::Reflect(engine::TypeBuilder<ADManager>& t) { t.Method("ShowInterstitial", &ADManager::ShowInterstitial); }
