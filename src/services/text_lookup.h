#pragma once
// The texts the services show the player, in the player's language: the English text is the
// key, and until the languages install their lookup it is shown as it is.

#include <functional>
#include <string>

using TextLookup = std::function<std::string(const std::string& englishKey)>;

// The shown text for an English key.
std::string Localized(const std::string& englishKey);
// Installs the languages' lookup; empty shows the keys again.
void SetTextLookup(TextLookup lookup);
