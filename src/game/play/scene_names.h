#pragma once
// The scenes the game's code loads by name. The theme scenes come from the interface's theme
// table instead; the level checker fails when any of these is missing from the scene list.

#include <array>

inline constexpr const char* kMenuSceneName = "UIScene";
inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kLevelFailSceneName = "LevelFail";

// The services' start-up hands over through this one.
inline constexpr const char* kBaseSceneName = "BaseScene";

inline constexpr std::array<const char*, 4> kScenesLoadedByName{kMenuSceneName, kLoadingSceneName,
                                                                kLevelFailSceneName, kBaseSceneName};
