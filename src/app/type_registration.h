#pragma once
// Registers every component type of the engine layer and the game with the field registry,
// so scenes can name them.

namespace app {
void RegisterAllTypes();
}
