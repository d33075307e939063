/*
 * Loads the shipped sound folder before each test and checks the clips that come from it: that
 * they can be heard, last a sensible time, and begin and end near silence. The fixture empties the
 * clip registry, starts collecting error lines and loads the folder; the tests then fetch clips by
 * name. Two tests look at the collected errors after their loops, so that trouble met while
 * fetching a clip counts as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

using namespace engine;

namespace {

// A clip the game plays by name, and how long it may sensibly last in seconds.
struct GameClip {
    const char* name;
    float minLength;
    float maxLength;
};

// Named by the sound components, the scenes and the shipped levels.
constexpr GameClip kGameClips[] = {
    {"gun_fire", 0.5f, 2.0f},        {"bullet_whoosh", 0.8f, 2.5f},  {"shell_drop", 0.2f, 1.0f},
    {"scope_zoom", 0.1f, 0.5f},      {"bottle_break", 0.2f, 1.0f},   {"champagne_pop", 0.3f, 1.5f},
    {"pot_break", 0.2f, 1.0f},       {"wood_hit", 0.05f, 0.4f},      {"wood_break", 0.2f, 1.0f},
    {"animal_hit", 0.1f, 0.6f},      {"giant_hit", 0.3f, 1.5f},      {"click", 0.01f, 0.08f},
    {"popup", 0.1f, 0.6f},           {"points0", 0.2f, 1.0f},        {"points1", 0.2f, 1.0f},
    {"points2", 0.2f, 1.0f},         {"points3", 0.2f, 1.0f},        {"points4", 0.2f, 1.0f},
    {"points5", 0.2f, 1.0f},         {"points6", 0.2f, 1.0f},        {"crowd_start", 1.5f, 4.0f},
    {"crowd_finish", 2.0f, 5.0f},    {"jingle_complete", 0.8f, 2.5f}, {"music_spin", 2.0f, 8.0f},
    {"music_menu", 4.0f, 8.0f},      {"music_gun", 4.0f, 8.0f},      {"music_complete", 4.0f, 8.0f},
    {"music_fail", 4.0f, 8.0f},      {"level_music", 4.0f, 8.0f},
};

// Root mean square, which stays low for a clip with one loud sample among silence, however high
// its peak. The sum is kept in double so that long clips lose little precision, and an empty clip
// gives 0 instead of a division by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Largest magnitude in [from, to), cut off at the end of the samples; an empty range gives 0.
float PeakBetween(const std::vector<float>& s, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        AudioClips::Clear();
        Debug::SetQuiet(true);
        // The sink holds the address of this fixture, so TearDown must remove it before the
        // fixture goes.
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        files = AudioClips::LoadFolder(SHIPPED_ASSETS "/sounds");
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
        AudioClips::Clear();
    }

    int files = 0;
    std::vector<std::string> errors;
};

TEST_F(ShippedSounds, EveryDefinitionParsesAndSynthesizesToAnAudibleClip) {
    // Without this check and the one on the names, the loop could run zero times and the test
    // would pass having looked at nothing.
    ASSERT_GT(files, 0);
    const std::vector<std::string> names = AudioClips::Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = AudioClips::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->SampleRate(), 22050);
        EXPECT_GT(clip->Length(), 0.01f);
        EXPECT_LE(clip->Length(), 8.0f) << "every clip is made in memory on first use";
        EXPECT_GE(clip->Peak(), 0.2f);
        EXPECT_GE(Rms(clip->Samples()), 0.02f) << "more than a blip";
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(ShippedSounds, EveryClipTheGameNamesExistsWithASensibleLength) {
    for (const GameClip& c : kGameClips) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AudioClips::Has(c.name));
        AudioClipPtr clip = AudioClips::Get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->Length(), c.minLength);
        EXPECT_LE(clip->Length(), c.maxLength);
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(ShippedSounds, ClipsStartAndEndAtSilenceSoThatNoneClicksWhenItStopsOrLoops) {
    for (const std::string& name : AudioClips::Names()) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = AudioClips::Get(name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float>& s = clip->Samples();
        // The limit follows the clip's own peak: a clip that peaks at 0.8 may start and end at up
        // to 0.04.
        const float limit = 0.05f * clip->Peak();
        // There are 500 spans of 2 ms in a second; 22050 / 500 gives 44 after integer division.
        const auto lastTwoMs = static_cast<size_t>(clip->SampleRate() / 500);
        // Keeps s.size() - lastTwoMs from wrapping below zero, and makes sure that front() has a
        // sample to read.
        ASSERT_GT(s.size(), lastTwoMs);
        EXPECT_LE(std::fabs(s.front()), limit);
        EXPECT_LE(PeakBetween(s, s.size() - lastTwoMs, s.size()), limit) << "a tone still sounds at the end";
    }
}

}  // namespace
