#pragma once
// The panel transition components' registration, so scenes can name them.

void RegisterTransitionTypes();
