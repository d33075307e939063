#pragma once
// The service components' registration, so scenes can name them.

void RegisterServiceTypes();
