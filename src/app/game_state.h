#pragma once
// Every static field of the game's state, across all its libraries, and the one reset that
// puts them back as a fresh process has them. Each start path (the game, the runner, the level
// checker, the tests) goes through the harness, which calls it when it closes.

namespace app {

void ResetGameState();

}  // namespace app
