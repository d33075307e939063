#pragma once
// The loading panel: animates its letters while it shows, hands a freshly loaded level scene
// to the head-up display at once, and leaves the menu scene for the main menu after a while.

#include <vector>

#include "platform/anim/anim.h"
#include "platform/core/core.h"

class LoadingBehaviour : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> letterAnimator;
    bool isLoading = false;
    static inline float loadingTime = 10.0f;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<LoadingBehaviour>& t);

private:
    void OnSceneLoaded(engine::Scene scene);
    engine::Routine AnimateLetters();
    engine::Routine StopLoading();

    engine::Event<engine::Scene>::Id sceneLoadedId_{};
    bool subscribed_ = false;
};
