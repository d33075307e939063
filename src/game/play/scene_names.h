#pragma once
// The scenes the game's code loads by name. The theme scenes come from the interface's theme
// table instead; the level checker fails when any of these is missing from the scene list.

#include <array>

inline constexpr const char* kMenuSceneName = "UIScene";
inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kLevelFailSceneName = "LevelFail";

inline constexpr std::array<const char*, 3> kScenesLoadedByName{kMenuSceneName, kLoadingSceneName,
                                                                kLevelFailSceneName};
