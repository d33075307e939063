#pragma once
// The level checker's view of a bonus level's spawner: what is wrong with its settings, which
// templates it copies, and where a copy of a template travels.

#include <string>
#include <vector>

#include "platform/core/core.h"

namespace app {

// What keeps the spawners of a bonus level's object from sending targets that travel and go:
// no spawner, fewer than two templates, no parent, a delay that spawns every frame, a holder
// that does not travel or never completes its path. Each line names the object.
std::vector<std::string> SpawnerProblems(const engine::GameObject& level);

// The template holders the level's spawners copy, each once.
std::vector<engine::GameObject*> SpawnerTemplates(const engine::GameObject& level);

// Where a holder's path takes it, in world space: its path's points with `between` points
// spread evenly on each leg; its own position when it has no path.
std::vector<engine::Vector3> PathSamples(const engine::GameObject& holder, int between);

}  // namespace app
