#pragma once
// The player's own settings, as the settings page writes them to the preferences: every key
// with its default and range, in one place. The defaults keep the game as it plays without
// them. Each reader is a lookup in memory, read where the setting is used, so a change on the
// settings page takes effect at once; a bad stored value reads as the default (one log line).

#include <optional>

#include "audio/player_setting.h"
#include "audio/volume_settings.h"

struct PlayerSettings {
    // Scales the aim's step for the same drag.
    static inline const FloatSetting kAimSensitivity{"AimSensitivity", 1.0f, 0.25f, 3.0f};
    // 1 turns the vertical drag upside down.
    static inline const IntSetting kInvertAimY{"InvertAimY", 0, 0, 1};
    // 1 mirrors the level's head-up display left to right, hit areas included.
    static inline const IntSetting kLeftHanded{"LeftHanded", 0, 0, 1};
    // 1 lets a tap during a finishing shot's bullet camera jump to its result.
    static inline const IntSetting kSkipBulletCamera{"SkipBulletCamera", 0, 0, 1};
    // 1 shows the game fullscreen; the window's own toggle writes it too.
    static inline const IntSetting kFullscreen{"Fullscreen", 0, 0, 1};
    // The renderer's quality level (QualitySettings: 2 Low, 3 Medium, 4 High); absent, the
    // renderer picks one for the machine.
    static inline const IntSetting kQualityLevel{"QualityLevel", -1, 2, 4};
    // The volumes live with the sound, which cannot see the game.
    static inline const FloatSetting& kMusicVolume = VolumeSettings::kMusic;
    static inline const FloatSetting& kEffectsVolume = VolumeSettings::kEffects;

    static float AimSensitivity() { return kAimSensitivity.Read(); }
    static bool InvertAimY() { return kInvertAimY.IsOn(); }
    static bool LeftHanded() { return kLeftHanded.IsOn(); }
    static bool SkipBulletCamera() { return kSkipBulletCamera.IsOn(); }
    static bool Fullscreen() { return kFullscreen.IsOn(); }
    static std::optional<int> QualityLevel() {
        const int level = kQualityLevel.Read();
        return level == kQualityLevel.fallback ? std::nullopt : std::optional<int>(level);
    }
    static float MusicVolume() { return VolumeSettings::Music(); }
    static float EffectsVolume() { return VolumeSettings::Effects(); }
};
