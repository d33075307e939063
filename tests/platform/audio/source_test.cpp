/*
 * Plays sources on the silent default backend and checks their state frame by frame. A test sets
 * fields on a source, calls its methods and moves time on by stepping the engine; results are read
 * from the source or from the voices listed by the AudioModule. The fixture's two clips last a
 * whole number of frames, so a duration can be checked as an exact frame count. The clip registry
 * and the debug sink are not owned by the engine object, so the fixture resets both around each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"

using namespace engine;

namespace {

// Frame times are binary fractions so that clip ends fall exactly on frames.
constexpr float kFrame = 0.125f;

class SourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        AudioClips::Clear();
        // Silent clips whose lengths are exact in binary: 1 s and 0.5 s.
        AudioClips::Add(std::make_shared<AudioClip>("second", 8000, 1, std::vector<float>(8000)));
        AudioClips::Add(std::make_shared<AudioClip>("half", 8000, 1, std::vector<float>(4000)));
        Debug::SetQuiet(true);
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // Must come before the fixture is destroyed, since the sink writes into its errors vector.
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
        AudioClips::Clear();
    }

    // A source that waits for Play.
    AudioSource* Make(const std::string& clip, const char* name = "Speaker") {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    // Frames run while the source keeps playing, up to a limit.
    int FramesPlaying(const AudioSource* s, int limit = 400) {
        // The check comes before the step, so a source that is not playing gives 0 and a 0.5 s
        // clip gives 4. The limit ends the loop for a source that never stops: 400 frames are 50
        // s.
        int n = 0;
        while (s->IsPlaying() && n < limit) {
            engine.Step(kFrame);
            ++n;
        }
        return n;
    }
    // Returns a snapshot by value; call it again after a change to see the change.
    std::vector<VoiceState> Voices() { return AudioModule::Of(engine).Voices(); }

    Engine engine;
    std::vector<std::string> errors;
};

TEST_F(SourceTest, TheNullBackendIsTheDefault) {
    AudioModule& m = AudioModule::Of(engine);
    EXPECT_FALSE(m.HasDevice());
    EXPECT_STREQ(m.BackendName(), "null");
    EXPECT_FALSE(m.UseDevice(false));
}

// The frame count is length / pitch / 0.125: the 1 s clip at pitch 0.5 lasts 2 s, which is 16
// frames. Time scales of 0 and 3 both leave it at 8, because playback does not follow the game's
// time scale.
TEST_F(SourceTest, PlaysForTheClipLengthOverPitchInRealTime) {
    struct Case {
        const char* clip;
        float pitch;
        float timeScale;
        int frames;  // of 0.125 s
    };
    const Case cases[] = {
        {"second", 1, 1, 8},  {"half", 1, 1, 4},   {"second", 2, 1, 4},
        {"second", 0.5f, 1, 16}, {"second", 1, 0, 8}, {"second", 1, 3, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " pitch " << c.pitch << " time scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = Make(c.clip);
        s->pitch = c.pitch;
        EXPECT_FALSE(s->IsPlaying());
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(FramesPlaying(s), c.frames);
        // A source that has run out reports 0, not the length of its clip.
        EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.0f);
        Component::Destroy(&s->gameObject());
    }
}

TEST_F(SourceTest, PlaybackTimeCountsAndCanBeSet) {
    AudioSource* s = Make("second");
    s->Play();
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.375f);
    s->SetPlaybackTime(0.875f);
    // From 0.875 s a single frame reaches the end at 1 s.
    EXPECT_EQ(FramesPlaying(s), 1);
    s->Play();
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.125f) << "Play starts over";
}

TEST_F(SourceTest, ALoopingSourcePlaysUntilStopped) {
    AudioSource* s = Make("half");
    s->loop = true;
    s->Play();
    for (int i = 0; i < 21; ++i) engine.Step(kFrame);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.125f) << "21 frames are 2.625 s: five turns and an eighth";
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());

    s->Play();
    engine.Step(kFrame);
    s->loop = false;  // the change reaches the voice that is playing
    // One of the clip's four frames has been played, so three remain before an end that no longer
    // wraps around.
    EXPECT_EQ(FramesPlaying(s), 3);
}

// SetClip stops the source at once when the clip differs, while a write straight into the clip
// field takes effect by the next frame.
TEST_F(SourceTest, ADifferentClipStopsTheSource) {
    AudioSource* s = Make("second");
    s->Play();
    s->SetClip("second");
    EXPECT_TRUE(s->IsPlaying()) << "the same clip again changes nothing";
    s->SetClip("half");
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->clip, "half");

    s->Play();
    EXPECT_EQ(Voices().at(0).clip, "half");
    s->clip = "second";  // straight into the field
    engine.Step(kFrame);
    EXPECT_FALSE(s->IsPlaying());

    // 2000 samples at 8000 Hz are 0.25 s, or two frames. The clip is handed over as a pointer, and
    // the test does not add it to AudioClips itself.
    auto made = std::make_shared<AudioClip>("made", 8000, 1, std::vector<float>(2000));
    s->SetClip(made);
    s->Play();
    EXPECT_EQ(s->clip, "made");
    EXPECT_EQ(FramesPlaying(s), 2);
}

TEST_F(SourceTest, OneShotsPlayOverTheSourceWithoutChangingItsClip) {
    AudioSource* s = Make("second");
    s->PlayOneShot("half", 0.5f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->clip, "second");
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.0f) << "the clip itself is not playing";
    engine.Step(kFrame);
    s->PlayOneShot("half");
    s->Play();
    // Voices are listed in the order they started: the two one-shots, then the source's own clip.
    std::vector<VoiceState> v = Voices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(v[0].oneShot);
    EXPECT_EQ(v[0].clip, "half");
    EXPECT_EQ(v[0].source, "Speaker");
    EXPECT_FALSE(v[2].oneShot);

    s->SetClip("half");
    EXPECT_EQ(Voices().size(), 2u) << "changing the clip leaves the one-shots";
    s->Stop();
    EXPECT_TRUE(Voices().empty()) << "Stop ends the one-shots too";
    EXPECT_FALSE(s->IsPlaying());

    // With its own clip silent, the source still counts as playing for as long as the one-shot
    // lasts: 0.5 s, four frames.
    s->PlayOneShot("half");
    EXPECT_EQ(FramesPlaying(s), 4);
}

TEST_F(SourceTest, VolumeIsTheSourcesTimesTheMasterAndZeroWhenMuted) {
    struct Case {
        float volume;
        float master;
        bool mute;
        float scale;
        float main;
        float oneShot;
    };
    const Case cases[] = {
        {1, 1, false, 1, 1, 1},
        {0.5f, 1, false, 0.5f, 0.5f, 0.25f},
        {0.5f, 0.5f, false, 1, 0.25f, 0.25f},
        {0.8f, 0.25f, false, 0.5f, 0.2f, 0.1f},
        {1, 1, true, 1, 0, 0},
        {1, 0, false, 1, 0, 0},
        {2, 1, false, 3, 1, 1},
        {1, -1, false, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " x " << c.master << (c.mute ? " muted" : "") << " scale "
                                        << c.scale);
        AudioSource* s = Make("second");
        s->volume = c.volume;
        s->mute = c.mute;
        AudioListener::SetVolume(c.master);
        EXPECT_FLOAT_EQ(AudioListener::Volume(), Mathf::Clamp01(c.master));
        s->Play();
        s->PlayOneShot("half", c.scale);
        EXPECT_FLOAT_EQ(s->EffectiveVolume(), c.main);
        std::vector<VoiceState> v = Voices();
        ASSERT_EQ(v.size(), 2u);
        // Play was called before PlayOneShot, so the clip's voice comes first.
        EXPECT_FLOAT_EQ(v[0].gain, c.main);
        EXPECT_FLOAT_EQ(v[1].gain, c.oneShot);
        // Ends both voices, so that the next case again finds exactly two.
        s->Stop();
    }
}

TEST_F(SourceTest, MasterVolumeAndFieldChangesReachPlayingVoices) {
    AudioSource* s = Make("second");
    s->loop = true;
    s->Play();
    // The master volume reaches the voice with no frame in between. The source's fields are
    // checked after a step, when 0.5 x 0.5 gives 0.25.
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(Voices().at(0).gain, 0.5f) << "at once";
    s->volume = 0.5f;
    s->pitch = 1.5f;
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(Voices().at(0).gain, 0.25f);
    EXPECT_FLOAT_EQ(Voices().at(0).pitch, 1.5f);
}

TEST_F(SourceTest, PauseHoldsTheSourceAndUnPauseGoesOn) {
    AudioSource* s = Make("second");
    s->Play();
    engine.Step(kFrame);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    // 20 frames are 2.5 s, longer than the clip, so a pause that let time run on would be noticed.
    // Afterwards the seven frames that were left are still to be played.
    for (int i = 0; i < 20; ++i) engine.Step(kFrame);
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.125f);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(FramesPlaying(s), 7);
}

// Unlike the source's own Pause, the listener's pause leaves IsPlaying true while the position
// stands still. It also holds a source started during the pause, not just those already playing.
TEST_F(SourceTest, TheListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    AudioSource* music = Make("second", "Music");
    AudioSource* menu = Make("second", "Menu");
    menu->ignoreListenerPause = true;
    music->Play();
    menu->Play();
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::Paused());
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    EXPECT_TRUE(music->IsPlaying()) << "held, not stopped";
    EXPECT_FLOAT_EQ(music->PlaybackTime(), 0.0f);
    EXPECT_FLOAT_EQ(menu->PlaybackTime(), 0.5f);
    AudioSource* late = Make("half", "Late");
    late->Play();
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(late->PlaybackTime(), 0.0f) << "starts held";
    AudioListener::SetPause(false);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(music->PlaybackTime(), 0.125f);
}

TEST_F(SourceTest, APausedApplicationHoldsEverySound) {
    AudioSource* menu = Make("second", "Menu");
    menu->ignoreListenerPause = true;
    menu->Play();
    // Pausing the engine overrides ignoreListenerPause, which keeps a source running under the
    // listener's pause. The steps below add no playback time.
    engine.Pause(true);
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    EXPECT_FLOAT_EQ(menu->PlaybackTime(), 0.0f);
    EXPECT_TRUE(Voices().at(0).paused);
    engine.Pause(false);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(menu->PlaybackTime(), 0.125f);
}

TEST_F(SourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    GameObject* go = GameObject::Create("Ambience");
    // Inactive while it is set up, so that the clip and the loop flag are in place when
    // SetActive(true) wakes the source.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = "second";
    s->loop = true;
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(Voices().empty());
    s->Play();
    EXPECT_FALSE(s->IsPlaying()) << "a disabled source does not play";
    // Enabling starts playback by itself, as playOnAwake was left at its default; no call to Play
    // is needed.
    s->SetEnabled(true);
    EXPECT_TRUE(s->IsPlaying());
    Component::Destroy(go);
    // The voice of a destroyed object is checked after a frame has run, not straight after
    // Destroy.
    engine.Step(kFrame);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(SourceTest, AMissingClipIsReportedOnceAndPlaysNothing) {
    AudioSource* s = Make("nope");
    s->Play();
    s->Play();
    s->PlayOneShot("nope");
    EXPECT_FALSE(s->IsPlaying());
    // Two calls to Play and one to PlayOneShot leave a single error line. The check is fatal
    // because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'nope'"), std::string::npos);
    s->clip.clear();
    s->Play();
    EXPECT_EQ(errors.size(), 1u) << "no clip at all is not an error";
}

// The 0.5 s clip is four frames long: its voice is still there after three and gone after the
// fourth, with nothing having to stop it.
TEST_F(SourceTest, ClipsPlayedAtAPointNeedNoSource) {
    AudioSource::PlayClipAtPoint("half", {1, 2, 3}, 0.5f);
    std::vector<VoiceState> v = Voices();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].source, "");
    EXPECT_FLOAT_EQ(v[0].gain, 0.5f);
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    EXPECT_EQ(Voices().size(), 1u);
    engine.Step(kFrame);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(SourceTest, ScenesSetTheSourceFields) {
    // The folder is loaded before the scene, because the scene's source needs its clip as soon as
    // it awakes.
    AudioClips::LoadFolder(AUDIO_TEST_ASSETS "/sounds");
    ASSERT_TRUE(engine.LoadAdditive(AUDIO_TEST_ASSETS "/audio_scene.json")) << (errors.empty() ? "" : errors[0]);
    GameObject* radio = GameObject::Find("Radio");
    ASSERT_NE(radio, nullptr);
    auto* s = radio->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, "test_beep");
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_NE(GameObject::Find("Listener")->GetComponent<AudioListener>(), nullptr);
    // Fatal on failure, since at(0) below would throw on an empty list of voices.
    ASSERT_TRUE(s->IsPlaying()) << "plays on awake";
    EXPECT_FLOAT_EQ(Voices().at(0).pitch, 2.0f);
    EXPECT_TRUE(s->CallMethod("Stop"));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
