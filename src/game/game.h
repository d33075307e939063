#pragma once
// The game's one registration entry: every component type of the game, the interface, the
// sound and the services, with its designer fields and handlers, so scenes can name them.

void RegisterGameTypes();
