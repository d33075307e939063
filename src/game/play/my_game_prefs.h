#pragma once
// The table of preference key names the game shares, plus the two shot counters the
// completion reward panel reads. No behaviour: components read and write the store themselves.

#include <array>
#include <string>

class MyGamePrefs {
public:
    static inline const std::string Game1stTime = "Game1stTime1";
    static inline const std::string Selected_Theme = "Selected_Theme1";
    static inline const std::string Selected_Level = "Selected_LevelA";
    static inline const std::string Selected_Level2 = "Selected_LevelB";
    static inline const std::string Selected_Gun = "Selected_GunB";
    static inline const std::string TotalScore = "TotalScoreF";
    static inline const std::string TotalHighScore = "TotalHighScoreA";
    static inline const std::string MuteState = "MuteStateC";
    static inline const std::string MusicValue = "MusicValueD";
    static inline const std::string SoundValue = "SoundValueE";
    static inline const std::string Unlocked_Levels = "Unlocked_LevelsF";
    static inline const std::string Unlocked_Levels1 = "Unlocked_LevelsG";
    // Entry i holds the key with number i + 1.
    static inline const std::array<std::string, 10> UnlckGuns_Sniper = {
        "UnlckGuns_Sniper1", "UnlckGuns_Sniper2", "UnlckGuns_Sniper3", "UnlckGuns_Sniper4", "UnlckGuns_Sniper5",
        "UnlckGuns_Sniper6", "UnlckGuns_Sniper7", "UnlckGuns_Sniper8", "UnlckGuns_Sniper9", "UnlckGuns_Sniper10"};
    // Run-time counters, not keys.
    static inline int Count_BodyShot = 0;
    static inline int Count_HeadShot = 0;
    static inline const std::string LF_Count = "LF_CountA";
    static inline int Gun_Index = 0;
    static inline const std::string Sound = "SoundA";
    static inline const std::string Is_Rated = "Is_RatedA";
    static inline const std::string Is_Shared = "Is_SharedB";
    static inline const std::string Is_RewardShared = "Is_RewardSharedB";
};
