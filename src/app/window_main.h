#pragma once
// The game in a window: the main loop that pumps the window's events, steps the engine on
// real time and paces frames; and --level, which starts a level as the level picker does.

#include "app/options.h"
#include "app/session.h"

namespace app {

// Plays until the window closes, the game quits, or --frames / --seconds have passed.
// Returns the exit code: 1 when no window could be opened.
int RunWindowed(const Options& options);

// Starts a level the way the level picker does: loads the first scene of the list (the
// interface), runs its first frame and picks the level, whose theme scene then loads. With
// --scene, stores "Selected_LevelA" and loads that scene alone.
bool StartLevel(Session& session, const Options& options, int level);

}  // namespace app
