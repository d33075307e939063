#include "audio/player_setting.h"

#include <climits>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;

namespace {

// The stored value last reported for each key.
std::unordered_map<std::string, std::string>& Reported() {
    static std::unordered_map<std::string, std::string> reported;
    return reported;
}

// A stored integer outside every range in use: reading it tells "not an integer" apart.
constexpr int kNoInt = INT_MIN;

// Numbers as the preference store writes them (2, 0.25), texts quoted.
template <class T>
std::string Text(T value) {
    return engine::PrefEntry{"", value}.ValueText();
}

std::string StoredText(const std::string& key) {
    if (float f = PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN()); !std::isnan(f)) return Text(f);
    if (int i = PlayerPrefs::GetInt(key, kNoInt); i != kNoInt) return Text(i);
    const std::string none(1, '\0');
    if (std::string s = PlayerPrefs::GetString(key, none); s != none) return "\"" + s + "\"";
    // A key of no readable type holds a float that is not a number.
    return "NaN";
}

// Called on every read of a bad value: reports it the first time it is seen.
template <class T>
T Fallback(const std::string& key, T fallback, T min, T max) {
    const std::string stored = StoredText(key);
    std::string& last = Reported()[key];
    if (last != stored) {
        last = stored;
        engine::Debug::LogError("settings: \"" + key + "\" holds " + stored + ", not a value from " + Text(min) +
                                " to " + Text(max) + "; using " + Text(fallback));
    }
    return fallback;
}

}  // namespace

float FloatSetting::Read() const {
    float value = PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(value)) {
        const int whole = PlayerPrefs::GetInt(key, kNoInt);
        if (whole == kNoInt && !PlayerPrefs::HasKey(key)) return fallback;
        if (whole != kNoInt) value = static_cast<float>(whole);
    }
    // NaN fails both comparisons.
    if (value >= min && value <= max) return value;
    return Fallback(key, fallback, min, max);
}

int IntSetting::Read() const {
    int value = PlayerPrefs::GetInt(key, kNoInt);
    if (value >= min && value <= max) return value;
    if (value == kNoInt && !PlayerPrefs::HasKey(key)) return fallback;
    return Fallback(key, fallback, min, max);
}

void ForgetReportedSettings() { Reported().clear(); }
