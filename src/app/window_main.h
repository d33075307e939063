#pragma once
// The game in a window: the main loop that pumps the window's events, steps the engine on
// real time and paces frames; and --level, which starts a level as the level picker does.

#include "app/options.h"
#include "app/session.h"

namespace app {

// Plays until the window closes, the game quits, or --frames / --seconds have passed.
// Returns the exit code: 1 when no window could be opened.
int RunWindowed(const Options& options);

// Stores "Selected_LevelA" = level and loads the level's theme scene: --scene if given, else
// the scene after the first (the menu) in the scene list, else the first.
bool StartLevel(Session& session, const Options& options, int level);

}  // namespace app
