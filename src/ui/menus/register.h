#pragma once
// The menu components' registration, so scenes can name them.

void RegisterMenuTypes();
