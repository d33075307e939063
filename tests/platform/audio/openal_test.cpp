#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"

using namespace engine;

namespace {

// In a process of its own, where OpenAL has not yet read its drivers.
int UseDeviceWithNoDriver() {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    std::vector<std::string> lines;
    Debug::SetQuiet(true);
    Debug::SetSink([&](bool, std::string_view line) { lines.emplace_back(line); });
    bool ok;
    {
        Engine engine;
        AudioModule& m = AudioModule::Of(engine);
        bool device = m.UseDevice(true);
        GameObject* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(std::make_shared<AudioClip>("tick", 8000, 1, std::vector<float>(800)));
        s->Play();
        ok = !device && !m.HasDevice() && std::string(m.BackendName()) == "null" && s->IsPlaying() &&
             lines == std::vector<std::string>{"audio: no sound device, running silent"};
    }
    Debug::SetSink(nullptr);
    return ok ? 0 : 1;
}

TEST(OpenAlBackendDeathTest, WithoutADeviceItSaysSoOnceAndPlaysSilently) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(UseDeviceWithNoDriver()), ::testing::ExitedWithCode(0), "");
}

// OpenAL Soft's null driver: a working device with no sound hardware. The variable must be
// set before the first OpenAL call of the process, which this is.
TEST(OpenAlBackend, PlaysClipsOnTheDeviceInRealTime) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    Engine engine;
    AudioModule& m = AudioModule::Of(engine);
    if (!m.UseDevice(true)) GTEST_SKIP() << "no OpenAL device opens here";
    EXPECT_TRUE(m.HasDevice());
    EXPECT_STREQ(m.BackendName(), "openal");

    std::vector<float> samples(4410);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.0628f * static_cast<float>(i));
    auto beep = std::make_shared<AudioClip>("beep", 44100, 1, samples);

    GameObject* go = GameObject::Create("Speaker");
    go->AddComponent<AudioListener>();
    auto* once = go->AddComponent<AudioSource>();
    auto* looping = go->AddComponent<AudioSource>();
    for (AudioSource* s : {once, looping}) {
        s->SetClip(beep);
        s->spatialBlend = 1;
    }
    looping->loop = true;
    once->Play();
    looping->Play();
    looping->PlayOneShot(beep, 0.5f);
    EXPECT_TRUE(once->IsPlaying());
    ASSERT_EQ(m.Voices().size(), 3u);

    // A 0.1 s clip; the wait is generous so that a loaded machine cannot fail it.
    auto start = std::chrono::steady_clock::now();
    while (once->IsPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.Step(0.01f);
    }
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_GE(looping->PlaybackTime(), 0.0f);
    EXPECT_LT(looping->PlaybackTime(), beep->Length());
    looping->Stop();
    EXPECT_FALSE(looping->IsPlaying());

    EXPECT_FALSE(m.UseDevice(false));
    EXPECT_STREQ(m.BackendName(), "null");
}

}  // namespace
