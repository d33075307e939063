#pragma once
// The player's two volumes, "MusicVolume" (music and jingles) and "EffectsVolume" (every other
// sound), each 0..1 and 1 by default, and the settings page's music and effects switches
// ("MusicBool", "SoundBool"; a switch never touched is on), all under the master toggle.

#include "audio/player_setting.h"

struct VolumeSettings {
    static inline const FloatSetting kMusic{"MusicVolume", 1.0f, 0.0f, 1.0f};
    static inline const FloatSetting kEffects{"EffectsVolume", 1.0f, 0.0f, 1.0f};
    static inline const IntSetting kMusicOn{"MusicBool", 1, 0, 1};
    static inline const IntSetting kEffectsOn{"SoundBool", 1, 0, 1};

    // The volume each group plays at: its slider's, or 0 with its switch off.
    static float Music() { return kMusicOn.Read() ? kMusic.Read() : 0.0f; }
    static float Effects() { return kEffectsOn.Read() ? kEffects.Read() : 0.0f; }
    // Gives the engine's music and effects groups those volumes; cheap enough for every frame,
    // so a change on the settings page is heard at once.
    static void Apply();
};
