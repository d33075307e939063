#pragma once
// The holder of the menu's sound objects, kept for the whole run. Here: the menu music and
// the button sound that menu, popup and panel handlers play directly.

#include "platform/audio/audio.h"
#include "platform/core/core.h"

class Sound_Manager : public engine::Component {
public:
    static inline Sound_Manager* _instance = nullptr;

    // Each carries a sound source.
    engine::Ref<engine::GameObject> Sound_Menu;
    engine::Ref<engine::GameObject> Sound_Button;

    // Plays the button sound object's source.
    void PlayButtonSound();
    // Starts the menu music unless it is already playing.
    void PlayMenuMusic();
    // The menu calls it before its music and on a theme button; there is nothing to stop.
    void Stop_AllSounds() {}

    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Sound_Manager>& t);
};
