#pragma once
// A number the player chooses on the settings page, kept in the preferences: its key, its
// default and its range. Reading it never fails: a value of another type, outside the range or
// not a number reads as the default, and says so in one log line per key and stored value, so a
// value read every frame is reported once.

#include <string>

struct FloatSetting {
    std::string key;
    float fallback;
    float min;
    float max;

    // A whole number stored under the key counts: the runner's `pref set` writes 2 as one.
    float Read() const;
};

struct IntSetting {
    std::string key;
    int fallback;
    int min;
    int max;

    int Read() const;
    bool IsOn() const { return Read() != 0; }
};

// Forgets the values already reported, so a new run reports them again.
void ForgetReportedSettings();
