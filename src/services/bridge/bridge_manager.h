#pragma once
// Where the native layer's answers become the game's effects: a finished rewarded video resumes
// a paused game, asks for the next video and pays the wheel's extra spin when the video was for
// it; the other hooks are there for the native layer to call and do nothing.

#include <string>

#include "platform/core/core.h"

class BridgeManager_Vantry : public engine::Component {
public:
    static inline BridgeManager_Vantry* Instance = nullptr;
    // The wheel's extra spin, earned by a video shown for it; the wheel subscribes.
    static inline engine::Event<> OnSpinVideoRewarded;

    void MainThreadOnRewardedFinished();
    void OnRewardVideoMiddleClosed();
    void OnNoRewardedVideoAdsFound() {}
    void OnFacebookShare(bool signIn) { (void)signIn; }
    void OnSignInEvent(bool isSignIn) { (void)isSignIn; }
    void ToastContent(const std::string& msg) { (void)msg; }
    void ShowExitPage() {}

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<BridgeManager_Vantry>& t);
};
