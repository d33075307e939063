#pragma once
// The language components' registration, so scenes can name them.

void RegisterLocalizationTypes();
