#include "services/bridge/bridge_manager.h"

#include "services/plugin_manager.h"

void BridgeManager_Vantry::Awake() {
    if (!Instance) Instance = this;
}

void BridgeManager_Vantry::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BridgeManager_Vantry::MainThreadOnRewardedFinished() {
    if (engine::Time::TimeScale() == 0.0f) engine::Time::SetTimeScale(1.0f);
    PluginManager* plugin = PluginManager::Instance;
    if (!plugin) return;
    plugin->RequestRewardedVideoAd();
    if (plugin->RewardPlacement != RewardType_Vantry::SPINREWARD) return;
    engine::Debug::Log("spin yes");
    OnSpinVideoRewarded.Raise();
}

void BridgeManager_Vantry::OnRewardVideoMiddleClosed() {
    if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void BridgeManager_Vantry::Reflect(engine::TypeBuilder<BridgeManager_Vantry>& t) {
    t.Method("MainThreadOnRewardedFinished", &BridgeManager_Vantry::MainThreadOnRewardedFinished)
        .Method("OnRewardVideoMiddleClosed", &BridgeManager_Vantry::OnRewardVideoMiddleClosed)
        .Method("ShowExitPage", &BridgeManager_Vantry::ShowExitPage);
}
