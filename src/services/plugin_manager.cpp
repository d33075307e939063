#include "services/plugin_manager.h"

#include "audio/sound_control.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "services/ad_manager.h"

void PluginManager::Awake() {
    if (!Instance) {
        Instance = this;
        DontDestroyOnLoad(&gameObject());
    } else if (Instance != this) {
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
    if (SoundControl::_instance) SoundControl::_instance->PlayFinsishCrowdSound();
    OnCompleteAdLevel();
}

void PluginManager::OnCompleteAdLevel() {
    UIManager* ui = UIManager::instanceRef;
    if (!ui) return;
    if (engine::GameObject* popup = ui->UnlockPopup(ui->whichpopup)) {
        popup->SetActive(false);
        if (engine::Transform* backdrop = popup->transform.Parent()) backdrop->gameObject().SetActive(false);
    }
    if (UI_Handler* panels = UI_Handler::_instance; panels && panels->levelFailPanel)
        panels->levelFailPanel->gameObject().SetActive(false);
    ui->OnCompleteLevel();
    if (ui->nextbuttonwon) ui->nextbuttonwon->interactable = true;
    if (SoundControl::_instance) SoundControl::_instance->PlayLevelCompletePageSound();
}

void PluginManager::ShowLevelFailedInterstitialAd() {
    engine::Debug::Log("Plugin ad not null");
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    if (SoundControl::_instance) SoundControl::_instance->PlayLevelFailSound();
    UI_Handler* panels = UI_Handler::_instance;
    if (panels) {
        panels->Call_LevelFail();
        if (panels->levelCompletePanel) panels->levelCompletePanel->gameObject().SetActive(false);
    }
    if (UIManager* ui = UIManager::instanceRef; ui && ui->nextbuttonfailed) ui->nextbuttonfailed->interactable = true;
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    UI_Handler* panels = UI_Handler::_instance;
    if (!panels) return;
    if (panels->instruction && panels->instruction->ActiveSelf()) panels->instruction->SetActive(false);
    if (panels->pausePanel) panels->pausePanel->SetActive(true);
}

void PluginManager::Reflect(engine::TypeBuilder<PluginManager>& t) {
    t.Method("RequestInterstitial", &PluginManager::RequestInterstitial)
        .Method("RequestRewardedVideoAd", &PluginManager::RequestRewardedVideoAd)
        .Method("ShowLevelCompletedInterstitialAd", &PluginManager::ShowLevelCompletedInterstitialAd)
        .Method("ShowLevelFailedInterstitialAd", &PluginManager::ShowLevelFailedInterstitialAd)
        .Method("OnCompleteAdLevel", &PluginManager::OnCompleteAdLevel)
        .Method("ShowPauseToHomeInterstitalAd", &PluginManager::ShowPauseToHomeInterstitalAd);
}
