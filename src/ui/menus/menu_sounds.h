#pragma once
// The two button sounds of the front end: the game's click and the menu's own button sound.
// Each is silent when its sound object is not there.

#include "audio/sound_control.h"
#include "audio/sound_manager.h"

inline void PlayClick() {
    if (SoundControl::_instance) SoundControl::_instance->PlayButtonClickSound();
}

inline void PlayMenuSound() {
    if (Sound_Manager::_instance) Sound_Manager::_instance->PlayButtonSound();
}
