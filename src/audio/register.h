#pragma once
// The sound components' registration, so scenes can name them.

void RegisterSoundTypes();
