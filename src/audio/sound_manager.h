#pragma once
// The holder of the menu's sound objects, kept for the whole run: the menu music and the button
// sound that menu, popup and panel handlers play directly, and a few one-shot operations.

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

class Sound_Manager : public engine::Component {
public:
    static inline Sound_Manager* _instance = nullptr;

    // Each carries a sound source; only the menu music and the button sound are played.
    engine::Ref<engine::GameObject> Sound_Menu, Sound_LevelSel, Sound_LeveFail, Sound_Levelcomplete, Sound_Button,
        Sound_Win, gunsel, Sound_GunUpgrade, Sound_Forest, Sound_Desert, Sound_BeforeFire, Sound_AfterFire,
        Sound_DinoAttack, Sound_DinoWalkGrass, Sound_DinoWalkMud, Sound_VehicleMovement, Sound_Brake, Sound_Carnotaurus,
        Sound_Para, Sound_Steg, Sound_Tric, Sound_tirano, Sound_Zoom, Sound_DinoHurt;
    // Clips by name in the clip library.
    std::string gianthitsound, levelcompetesound, levelfailsound, spinsound, spinfinish;
    // Its own first sound source, if it carries one.
    engine::Ref<engine::AudioSource> uisource;

    // Plays the button sound object's source.
    void PlayButtonSound();
    // Starts the menu music unless it is already playing.
    void PlayMenuMusic();
    // The menu calls it before its music and on a theme button; there is nothing to stop.
    void Stop_AllSounds() {}

    // Each plays the clip once on the given source when there is one.
    void PlayGiantHit(engine::AudioSource* source, const std::string& audioClip);
    void PlayLevelCompleteSound(engine::AudioSource* source, const std::string& audioClip);
    void PlayLevelFailSound(engine::AudioSource* source, const std::string& audioClip);
    // Each also makes the clip the source's own.
    void PlaySpinSound(engine::AudioSource* source, const std::string& audioClip);
    void PlaySpinSoundFinish(engine::AudioSource* source, const std::string& audioClip);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Sound_Manager>& t);
};
