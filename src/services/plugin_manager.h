#pragma once
// The service layer's facade on the persistent "PluginManager" object. Here: the advert steps
// that sit between a level's result popup and its result panel.

#include <string>

#include "platform/core/core.h"

class PluginManager : public engine::Component {
public:
    static inline PluginManager* Instance = nullptr;

    // Where the advert steps hand the flow back to the game, which subscribes to them: the
    // services know nothing of the panels they lead to.
    static inline engine::Event<> OnLevelCompletedAdShown;  // the finish cheer
    static inline engine::Event<> OnCompleteAdLevelDone;    // the level-complete panel in place of the popup
    static inline engine::Event<> OnLevelFailedAdShown;     // the failure music and the level-fail panel
    static inline engine::Event<> OnPauseAdShown;           // the pause panel in place of the instruction

    void RequestInterstitial();
    void RequestRewardedVideoAd();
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

    std::string moreGames = "Steady Aim Studio";

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<PluginManager>& t);
};
