// The player's settings as the game reads them from the preference store: what is stored is
// read back after a restart, and a bad stored value reads as the setting's default with one
// error line however often it is read.

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "game/play/player_settings.h"
#include "game_fixture.h"

using engine::PlayerPrefs;
using game_test::GameTest;

namespace {

// A setting's stored value as the game reads it, as a number.
struct Setting {
    // Both the key the tests write under and the name they look for, in quotes, in the error line.
    const char* key;
    // Goes through the PlayerSettings getter and turns a bool into 1 or 0, so one float comparison
    // serves settings of every type in the table.
    std::function<float()> read;
    // What read gives when the key is absent and also when it holds a bad value.
    float fallback;
};

// A row added here also goes through the absent-key and bad-value tests, so its setting has to
// reject all five bad values listed there.
const Setting kSettings[] = {
    {"AimSensitivity", [] { return PlayerSettings::AimSensitivity(); }, 1.0f},
    {"InvertAimY", [] { return PlayerSettings::InvertAimY() ? 1.0f : 0.0f; }, 0.0f},
    {"LeftHanded", [] { return PlayerSettings::LeftHanded() ? 1.0f : 0.0f; }, 0.0f},
    {"SkipBulletCamera", [] { return PlayerSettings::SkipBulletCamera() ? 1.0f : 0.0f; }, 0.0f},
    {"MusicVolume", [] { return PlayerSettings::MusicVolume(); }, 1.0f},
    {"EffectsVolume", [] { return PlayerSettings::EffectsVolume(); }, 1.0f},
    {"Fullscreen", [] { return PlayerSettings::Fullscreen() ? 1.0f : 0.0f; }, 0.0f},
    // Absent, the renderer picks: -1 here.
    {"QualityLevel", [] { return static_cast<float>(PlayerSettings::QualityLevel().value_or(-1)); }, -1.0f},
};

// Finds the row by its key. An unknown key throws, so a mistyped case ends the test instead of
// reading some other setting.
const Setting& Named(const std::string& key) {
    for (const Setting& s : kSettings)
        if (key == s.key) return s;
    throw std::invalid_argument(key);
}

class PlayerSettingsTest : public GameTest {};

TEST_F(PlayerSettingsTest, AbsentKeysReadAsTheirDefaultsSilently) {
    for (const Setting& s : kSettings) EXPECT_EQ(s.read(), s.fallback) << s.key;
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerSettingsTest, StoredValuesSurviveARestartOfTheStore) {
    struct Stored {
        const char* key;
        std::function<void(const std::string&)> write;
        // These values are exact in binary, such as 2.5 and 0.25, so they are compared without a
        // tolerance.
        float read;
    };
    const Stored cases[] = {
        {"AimSensitivity", [](const std::string& k) { PlayerPrefs::SetFloat(k, 2.5f); }, 2.5f},
        // The runner's `pref set AimSensitivity 2` stores a whole number.
        {"AimSensitivity", [](const std::string& k) { PlayerPrefs::SetInt(k, 2); }, 2.0f},
        {"InvertAimY", [](const std::string& k) { PlayerPrefs::SetInt(k, 1); }, 1.0f},
        {"LeftHanded", [](const std::string& k) { PlayerPrefs::SetInt(k, 1); }, 1.0f},
        {"SkipBulletCamera", [](const std::string& k) { PlayerPrefs::SetInt(k, 1); }, 1.0f},
        {"MusicVolume", [](const std::string& k) { PlayerPrefs::SetFloat(k, 0.25f); }, 0.25f},
        {"EffectsVolume", [](const std::string& k) { PlayerPrefs::SetFloat(k, 0.0f); }, 0.0f},
        {"Fullscreen", [](const std::string& k) { PlayerPrefs::SetInt(k, 1); }, 1.0f},
        {"QualityLevel", [](const std::string& k) { PlayerPrefs::SetInt(k, 3); }, 3.0f},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.key);
        // Two rows write AimSensitivity, so each case starts with a fresh app and cannot pass on
        // the value the other row left.
        FreshApp();
        c.write(c.key);
        EXPECT_EQ(Named(c.key).read(), c.read) << "at once";
        // The first read shows that the running app sees the write; the second shows that the
        // value came back from the store.
        RestartApp();
        EXPECT_EQ(Named(c.key).read(), c.read) << "after a restart";
    }
}

TEST_F(PlayerSettingsTest, ABadStoredValueReadsAsTheDefaultWithOneErrorLine) {
    struct Bad {
        const char* what;
        std::function<void(const std::string&)> write;
    };
    const Bad bad[] = {
        {"a text", [](const std::string& k) { PlayerPrefs::SetString(k, "loud"); }},
        {"99", [](const std::string& k) { PlayerPrefs::SetInt(k, 99); }},
        {"99.5", [](const std::string& k) { PlayerPrefs::SetFloat(k, 99.5f); }},
        {"-1", [](const std::string& k) { PlayerPrefs::SetInt(k, -1); }},
        {"NaN", [](const std::string& k) { PlayerPrefs::SetFloat(k, std::numeric_limits<float>::quiet_NaN()); }},
    };
    // Eight settings times five bad values gives forty pairs, each with its own error count.
    for (const Setting& s : kSettings)
        for (const Bad& b : bad) {
            SCOPED_TRACE(std::string(s.key) + " holding " + b.what);
            // Cleared for each pair, so the count of one below covers this setting and this value
            // alone.
            errors.clear();
            b.write(s.key);
            // Read as every frame reads it.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(s.read(), s.fallback);
            // Stops the test here when the count is wrong, because the next line reads errors[0].
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(std::string("\"") + s.key + "\""), std::string::npos) << errors[0];
            PlayerPrefs::DeleteKey(s.key);
        }
    errors.clear();
}

TEST_F(PlayerSettingsTest, ABadValueIsReportedAgainOnceItChanges) {
    // 7 is out of range and gives the first error, 0.5 is valid and adds none, and the text gives
    // the second. Reading the text again stays silent, so the total is two.
    PlayerPrefs::SetInt("MusicVolume", 7);
    EXPECT_EQ(PlayerSettings::MusicVolume(), 1.0f);
    PlayerPrefs::SetFloat("MusicVolume", 0.5f);
    EXPECT_EQ(PlayerSettings::MusicVolume(), 0.5f);
    PlayerPrefs::SetString("MusicVolume", "half");
    EXPECT_EQ(PlayerSettings::MusicVolume(), 1.0f);
    EXPECT_EQ(PlayerSettings::MusicVolume(), 1.0f);
    EXPECT_EQ(errors.size(), 2u);
    errors.clear();
}

}  // namespace
