// The player's volumes reach the sound sources: "MusicVolume" the music and jingles,
// "EffectsVolume" every other sound, under the master volume, from the next frame on.

#include <string>

#include "audio/sound_control.h"
#include "audio/sound_controller.h"
#include "game/play/page_state.h"
#include "game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Volumes : public GameTest {
protected:
    // The master volume is set through a static call and would outlast this test, so it goes back
    // to full before the base class tears down.
    void TearDown() override {
        AudioListener::SetVolume(1.0f);
        GameTest::TearDown();
    }

    // The gain sent for the voice playing this clip; -1 when none plays it.
    float GainOf(const std::string& clip) const {
        // The first voice with this clip answers, so the clip should be sounding once when its
        // gain is checked.
        for (const VoiceState& v : AudioModule::Of(*app).Voices())
            if (v.clip == clip) return v.gain;
        return -1.0f;
    }

    // The page music, a jingle and a button click sounding together on the kept sound object.
    void PlayMusicJingleAndClick() {
        OpenInterface();
        // The page state is what starts the menu music, and it needs the frame that follows.
        UI_Handler::_instance->pageState = PageState::MENU;
        Step();
        SoundControl& sound = *SoundControl::_instance;
        sound.PlayLevelCompleteSound(sound.levelcompetesound);
        sound.PlayButtonClickSound();
        Step();
    }
};

TEST_F(Volumes, MusicAndEffectsEachFollowTheirOwnVolume) {
    struct Case {
        float music;
        float effects;
        float master;
    };
    // In the second case the music plays at half and the click at a quarter. In the last, half of
    // a half leaves both at a quarter.
    const Case cases[] = {{1, 1, 1}, {0.5f, 0.25f, 1}, {0, 1, 1}, {1, 0, 1}, {0.5f, 0.5f, 0.5f}};
    PlayMusicJingleAndClick();
    SoundControl& sound = *SoundControl::_instance;
    // The sources' own volumes are read once, before the loop, and serve as the base for every
    // expected gain.
    const float musicVolume = sound.Source(SoundControl::kMusic)->volume;
    const float jingleVolume = sound.Source(SoundControl::kJingles)->volume;
    const float clickVolume = sound.Source(3)->volume;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << " " << c.effects << " " << c.master);
        PlayerPrefs::SetFloat("MusicVolume", c.music);
        PlayerPrefs::SetFloat("EffectsVolume", c.effects);
        AudioListener::SetVolume(c.master);
        Step();
        EXPECT_FLOAT_EQ(GainOf("music_menu"), musicVolume * c.music * c.master);
        EXPECT_FLOAT_EQ(GainOf(sound.levelcompetesound), jingleVolume * c.music * c.master);
        EXPECT_FLOAT_EQ(GainOf(sound.buttonclick), clickVolume * c.effects * c.master);
    }
}

TEST_F(Volumes, ABadStoredVolumeLeavesTheSoundAtFullVolume) {
    PlayMusicJingleAndClick();
    const float musicVolume = SoundControl::_instance->Source(SoundControl::kMusic)->volume;
    PlayerPrefs::SetString("MusicVolume", "loud");
    PlayerPrefs::SetInt("EffectsVolume", 99);
    Step(3);
    EXPECT_FLOAT_EQ(GainOf("music_menu"), musicVolume);
    // Three frames with two bad keys would give six lines if the error were repeated in each
    // frame.
    EXPECT_EQ(errors.size(), 2u) << "one line for each key, not one a frame";
    // These errors were expected, so they are taken off the list.
    errors.clear();
}

TEST_F(Volumes, TheEffectPlayersMusicSourceIsMusicAndItsOthersAreEffects) {
    OpenInterface();
    GameObject* go = app->CreateObject("Effects");
    // The sources are added before the controller, and their order decides their part: the first
    // is for music, the others for effects.
    for (int i = 0; i < 3; ++i) go->AddComponent<AudioSource>()->playOnAwake = false;
    auto* player = go->AddComponent<SoundController>();
    Step();
    EXPECT_EQ(player->audioSources[0]->group, AudioGroup::Music);
    EXPECT_EQ(player->audioSources[1]->group, AudioGroup::Effects);
    EXPECT_EQ(player->audioSources[2]->group, AudioGroup::Effects);
}

}  // namespace
