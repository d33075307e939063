#pragma once
// Reads one of the player's settings from the preference store: the stored value when it is of
// the setting's type and inside its range, else the default, with one line saying why.

#include <string>

// `who` names the control in the line.
float StoredSetting(const std::string& key, float defaultValue, float minValue, float maxValue,
                    const std::string& who);
int StoredSetting(const std::string& key, int defaultValue, int minValue, int maxValue, const std::string& who);
