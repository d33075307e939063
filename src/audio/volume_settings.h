#pragma once
// The player's two volumes, "MusicVolume" (music and jingles) and "EffectsVolume" (every other
// sound), each 0..1 and 1 by default, on top of the sound switches and the master toggle.

#include "audio/player_setting.h"

struct VolumeSettings {
    static inline const FloatSetting kMusic{"MusicVolume", 1.0f, 0.0f, 1.0f};
    static inline const FloatSetting kEffects{"EffectsVolume", 1.0f, 0.0f, 1.0f};

    static float Music() { return kMusic.Read(); }
    static float Effects() { return kEffects.Read(); }
    // Gives the engine's music and effects groups the stored volumes; cheap enough for every
    // frame, so a volume changed on the settings page is heard at once.
    static void Apply();
};
