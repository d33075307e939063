/*
 * Two overloads take the same steps: an absent key gives the default silently, while a wrong type
 * or a value out of range gives it with a logged error. Nothing is written back, so a rejected
 * value stays stored and is reported again at the next read.
 */
#include "ui/menus/stored_setting.h"

#include <climits>
#include <cmath>

#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;

namespace {

// The default is returned without a range check, which lets a caller pass a marker such as -1.
template <class T>
T Rejected(const std::string& key, T defaultValue, const std::string& who, const std::string& why) {
    engine::Debug::LogError(who + ": the stored \"" + key + "\" " + why + "; showing the default " +
                            std::to_string(defaultValue));
    return defaultValue;
}

}  // namespace

float StoredSetting(const std::string& key, float defaultValue, float minValue, float maxValue,
                    const std::string& who) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    const float v = PlayerPrefs::GetFloat(key, NAN);
    // Tested before the range, because comparisons with NaN are false and it would pass as valid.
    if (std::isnan(v)) return Rejected(key, defaultValue, who, "is not a decimal number");
    if (v < minValue || v > maxValue)
        return Rejected(key, defaultValue, who, "(" + std::to_string(v) + ") is out of its range");
    return v;
}

int StoredSetting(const std::string& key, int defaultValue, int minValue, int maxValue, const std::string& who) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    const int v = PlayerPrefs::GetInt(key, INT_MIN);
    if (v == INT_MIN) return Rejected(key, defaultValue, who, "is not a whole number");
    // Both ends are allowed: for 2 to 4, a stored 4 passes and 5 is rejected.
    if (v < minValue || v > maxValue)
        return Rejected(key, defaultValue, who, "(" + std::to_string(v) + ") is out of its range");
    return v;
}
