#pragma once
// Level play, shooting, targets and progression: every component type of the game library
// with its designer fields and handlers, so scenes can name them. The sound, the services,
// the transitions and the menus register their own.

void RegisterGameTypes();
