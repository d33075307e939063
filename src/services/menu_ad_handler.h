#pragma once
// The handler of "BaseScene", the scene between the start-up and the game's own scenes: it
// shows the maker's menu advert (a full-screen picture of a promoted app with its install
// button and a close X) once per run when the documents ask for it, then loads the local save
// and hands over to the next scene (`PluginManager.NextScene`). Every path that shows no
// advert hands over at once, so the start-up never stops here.

#include <memory>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "services/bridge/stack_manager.h"

class MenuAdHandler_Vantry : public engine::Component {
public:
    static inline bool isAdLoaded = false;  // the menu advert has been started in this run

    int PresentAdIndex = 0;
    int TotalAdsCount = 0;
    engine::Ref<engine::GameObject> MenuAd;  // the advert panel
    engine::Ref<engine::Image> menuAd;       // where its picture shows
    std::shared_ptr<const engine::Picture> menuAdTexture;
    ::CallMethod callMethod;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void LoadMenuAd();
    void LoadAd(int AdIndex);
    engine::Routine LoadVantryAd();
    void LoadGameScene();
    void Close();
    void DisableMenuAd();
    void OnAdClick();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void RequestInterstitial();
    void Purchase();

    static void Reflect(engine::TypeBuilder<MenuAdHandler_Vantry>& t);

private:
    void LoadSaveAndGo();
    bool leaving_ = false;
};
