/*
 * Runs the menu interface and toggles or players built by hand, and checks what sounds through the
 * clips, volumes and voices that result. Page music is chosen by the frames from the page state,
 * so most tests set a page, step, and read the music source. One-shot sounds are read from the
 * audio module's voice list instead. The master switch is a static that outlives an app, while the
 * effect player's switches are stored preferences.
 */
#include "audio/sound_control.h"
#include "audio/sound_controller.h"
#include "audio/sound_pref.h"
#include "game/play/page_state.h"
#include "game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Sound : public GameTest {
protected:
    // The sound switch and the time scale are static, so they would carry over into the next test.
    // The toggle tests end with sound off and one music test stops the clock, hence both are put
    // back here.
    void TearDown() override {
        Sound_Pref::Sound = true;
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }

    SoundControl& Control() const { return *SoundControl::_instance; }
    AudioSource& Music() const { return *Control().Source(2); }
    UI_Handler& Ui() const { return *UI_Handler::_instance; }

    // The page's music as the menu scene's frames choose it.
    void ShowPage(PageState page) {
        // Setting the state plays nothing by itself; the frame run by Step reads it and picks the
        // track.
        Ui().pageState = page;
        Step();
    }
    // A one-shot does not show up as its source's clip, so the voices are searched. This looks at
    // the voices of the whole app, not of one source, so a test that counts them has to stop the
    // earlier ones first.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> clips;
        for (const VoiceState& v : AudioModule::Of(*app).Voices())
            if (v.oneShot) clips.push_back(v.clip);
        return clips;
    }
    bool OneShotPlaying(const std::string& clip) const {
        const std::vector<std::string> shots = OneShots();
        return std::find(shots.begin(), shots.end(), clip) != shots.end();
    }
    float JingleLength() const { return AudioClips::Get("jingle_complete")->Length(); }
};

// ---------------------------------------------------------------- page music

TEST_F(Sound, EachPageStatePlaysItsMusicAndOtherPagesKeepTheTrack) {
    struct Case {
        PageState page;
        const char* music;
        bool loop;
    };
    // In this order: each row starts from the one before.
    const Case cases[] = {
        {PageState::MENU, "music_menu", true},    {PageState::GUN, "music_gun", true},
        {PageState::SETTING, "music_gun", true},  {PageState::SPIN, "music_spin", false},
        {PageState::LEVEL, "music_menu", true},   {PageState::LOADING, "music_menu", true},
        {PageState::GUN, "music_gun", true},      {PageState::GAMEPLAY, "music_gun", true},
    };
    OpenInterface();
    // SETTING, LOADING and GAMEPLAY choose no track, so their rows expect what the row before
    // left: SETTING keeps music_gun from GUN, LOADING keeps music_menu from LEVEL. Reordering the
    // rows changes what they should expect.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        ShowPage(c.page);
        EXPECT_EQ(Music().clip, c.music);
        EXPECT_EQ(Music().loop, c.loop);
        EXPECT_TRUE(Music().IsPlaying());
    }
}

TEST_F(Sound, MenuAndLevelPagesShareOneTrackWithoutRestartingIt) {
    OpenInterface();
    ShowPage(PageState::MENU);
    Step(5);
    // Several frames have played by now. A restart on the level page would put the time back to
    // about one frame, below this value.
    const float into = Music().PlaybackTime();
    ASSERT_GT(into, 0.0f);
    ShowPage(PageState::LEVEL);
    EXPECT_GT(Music().PlaybackTime(), into);
}

TEST_F(Sound, SpinMusicPlaysOncePerVisitToTheSpinPage) {
    OpenInterface();
    ShowPage(PageState::SPIN);
    ASSERT_EQ(Music().clip, "music_spin");
    EXPECT_TRUE(Music().IsPlaying());
    // The track does not loop, so 0.2 seconds past its length it has ended. The page state is
    // still SPIN for all those frames, and none of them may start it again.
    StepSeconds(AudioClips::Get("music_spin")->Length() + 0.2f);
    EXPECT_FALSE(Music().IsPlaying()) << "staying on the page leaves the music silent when it ends";

    // Going to another page in between is what makes the next SPIN a new visit.
    ShowPage(PageState::GUN);
    ShowPage(PageState::SPIN);
    EXPECT_EQ(Music().clip, "music_spin");
    EXPECT_TRUE(Music().IsPlaying()) << "a new visit plays it again";
}

TEST_F(Sound, PageMusicByValueAgreesWithThePageStates) {
    OpenInterface();
    ShowPage(PageState::SETTING);  // a page the frames leave alone
    const std::pair<PageState, const char*> cases[] = {
        {PageState::GUN, "music_gun"}, {PageState::MENU, "music_menu"}, {PageState::SPIN, "music_spin"},
        {PageState::GUN, "music_gun"}, {PageState::LEVEL, "music_menu"}, {PageState::LEVELFAIL, "music_menu"},
    };
    for (const auto& [page, music] : cases) {
        SCOPED_TRACE(static_cast<int>(page));
        // No step follows, so the clip can only come from this call. The page state itself stays
        // at SETTING throughout.
        Control().PlayPageBgsound(static_cast<int>(page));
        EXPECT_EQ(Music().clip, music);
    }
}

// ---------------------------------------------------------------- the gun reward

TEST_F(Sound, GunRewardHalvesTheMusicUntilItsJingleEnds) {
    OpenInterface();
    ShowPage(PageState::GUN);
    Time::SetTimeScale(0.0f);  // the jingle plays in real time
    Control().PlayGunRewardSound();
    EXPECT_TRUE(OneShotPlaying("jingle_complete"));
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
    StepSeconds(JingleLength() * 0.5f);
    EXPECT_FLOAT_EQ(Music().volume, 0.5f) << "ducked while the jingle sounds";
    // Both waits together make one jingle length plus 0.1 seconds, just past the end.
    StepSeconds(JingleLength() * 0.5f + 0.1f);
    EXPECT_FALSE(OneShotPlaying("jingle_complete"));
    EXPECT_FLOAT_EQ(Music().volume, 1.0f);
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(Sound, SecondGunBoughtDuringTheJingleKeepsTheMusicDownUntilTheSecondJingleEnds) {
    OpenInterface();
    ShowPage(PageState::GUN);
    Control().PlayGunRewardSound();
    StepSeconds(JingleLength() * 0.6f);
    Control().PlayGunRewardSound();
    // With L the jingle length, the second jingle starts at 0.6 L and ends at 1.6 L. Now it is 1.2
    // L: the first has ended, and its end must not raise the volume. The last wait reaches 1.7 L,
    // past both.
    StepSeconds(JingleLength() * 0.6f);
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
    StepSeconds(JingleLength() * 0.5f);
    EXPECT_FLOAT_EQ(Music().volume, 1.0f);
}

TEST_F(Sound, PageChangedDuringTheJingleStillBringsTheNewTrackBackToFullVolume) {
    OpenInterface();
    ShowPage(PageState::GUN);
    Control().PlayGunRewardSound();
    // The track changes while the volume is halved. The return to full volume must therefore not
    // depend on the old clip still being there.
    ShowPage(PageState::MENU);
    EXPECT_EQ(Music().clip, "music_menu");
    StepSeconds(JingleLength() + 0.1f);
    EXPECT_FLOAT_EQ(Music().volume, 1.0f);
}

TEST_F(Sound, GunRewardWithoutMusicLeavesTheVolumeAlone) {
    OpenInterface();
    ShowPage(PageState::SETTING);
    // With the music stopped there is nothing to halve, so the jingle sounds and the volume stays
    // at 1.
    Music().Stop();
    Control().PlayGunRewardSound();
    EXPECT_TRUE(OneShotPlaying("jingle_complete"));
    EXPECT_FLOAT_EQ(Music().volume, 1.0f);
}

// ---------------------------------------------------------------- points

TEST_F(Sound, PointsSoundByIndexAndSilenceOutsideTheList) {
    const std::pair<int, const char*> cases[] = {
        {0, "points0"}, {3, "points3"}, {6, "points6"}, {7, nullptr}, {-1, nullptr}, {1000, nullptr},
    };
    OpenInterface();
    AudioSource* points = Control().Source(4);
    for (const auto& [index, clip] : cases) {
        SCOPED_TRACE(index);
        points->Stop();
        // A volume other than 1 shows that the call sets it back to full. That holds for the
        // silent indexes too, since the check below runs for all rows.
        points->volume = 0.3f;
        Control().PlayPointsSound(index);
        // Stays empty for an index outside the list, so an unexpected sound fails the comparison
        // just as a missing one does.
        std::vector<std::string> expected;
        if (clip) expected.push_back(clip);
        EXPECT_EQ(OneShots(), expected);
        EXPECT_FLOAT_EQ(points->volume, 1.0f);
    }
    // A designer list shorter than the badge's seven values.
    Control().pointssound.resize(2);
    points->Stop();
    // Index 5 is one of the seven values but lies past the two clips now left. The limit has to be
    // the list's own length, not a fixed seven.
    Control().PlayPointsSound(5);
    EXPECT_TRUE(OneShots().empty());
}

// ---------------------------------------------------------------- the master toggle

class SoundToggle : public Sound {
protected:
    // Builds a toggle with its two child objects and runs its first frame. The references are set
    // before the step because that frame applies the current switch to the volume and shows the
    // matching object.
    Sound_Pref& MakeToggle() {
        GameObject* go = app->CreateObject("SoundToggle");
        GameObject* on = app->CreateObject("On");
        GameObject* off = app->CreateObject("Off");
        on->transform.SetParent(&go->transform);
        off->transform.SetParent(&go->transform);
        auto* pref = go->AddComponent<Sound_Pref>();
        pref->Sound_On.Reset(on);
        pref->Sound_Off.Reset(off);
        Step();
        return *pref;
    }
    bool OnShown(const Sound_Pref& p) const { return p.Sound_On->ActiveSelf(); }
    bool OffShown(const Sound_Pref& p) const { return p.Sound_Off->ActiveSelf(); }
};

TEST_F(SoundToggle, StartsOnAndEachClickSwitchesTheMasterVolume) {
    struct Case {
        const char* line;  // logged by the click; nullptr: the first frame
        bool on;
    };
    const Case cases[] = {{nullptr, true}, {"----Sound Off", false}, {"----Sound On", true}, {"----Sound Off", false}};
    Sound_Pref& pref = MakeToggle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "first frame");
        // The same line is logged by more than one row, so an old entry would let a click that
        // logs nothing pass.
        logs.clear();
        if (c.line) {
            pref.Btn_SoundClick();
            EXPECT_TRUE(Logged(c.line));
        }
        EXPECT_EQ(Sound_Pref::Sound, c.on);
        EXPECT_FLOAT_EQ(AudioListener::Volume(), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(OnShown(pref), c.on);
        EXPECT_EQ(OffShown(pref), !c.on);
    }
}

TEST_F(SoundToggle, OffSilencesEveryVoiceAndAToggleMadeLaterShowsOff) {
    OpenInterface();
    ShowPage(PageState::MENU);
    MakeToggle().Btn_SoundClick();
    // The gain of a voice includes the master volume; the menu music started above is still a
    // voice but must come out at 0.
    for (const VoiceState& v : AudioModule::Of(*app).Voices()) EXPECT_FLOAT_EQ(v.gain, 0.0f) << v.clip;

    // Raised by hand, so the 0 below can only come from the new toggle applying the static switch.
    AudioListener::SetVolume(1.0f);
    Sound_Pref& again = MakeToggle();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f) << "the choice lasts for the run";
    EXPECT_TRUE(OffShown(again));
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound")) << "and is not stored";
}

// ---------------------------------------------------------------- the effect player

class EffectPlayer : public Sound {
protected:
    // The sources are added before the player, which fills audioSources from them; nothing here
    // assigns that list. Source 0 carries the music and source 1 the kicks. The kick list is kept
    // at two clips on purpose, for the test of draws past its end.
    SoundController& MakePlayer() {
        GameObject* go = app->CreateObject("Effects");
        for (int i = 0; i < 3; ++i) go->AddComponent<AudioSource>()->playOnAwake = false;
        auto* player = go->AddComponent<SoundController>();
        player->clickSound = "click";
        player->LCSound = "jingle_complete";
        player->BgSound = "music_menu";
        player->NewKickSounds = {"points0", "points1"};
        Step();
        return *player;
    }
};

TEST_F(EffectPlayer, EffectsNeedSoundBoolAndMusicNeedsMusicBool) {
    struct Case {
        const char* sound;  // "SoundBool"; nullptr: never written
        const char* music;  // "MusicBool"
        bool effects;
        bool musicPlays;
    };
    // Only the value 1 switches a kind on: a key never written, 0 and 2 all count as off. The
    // level complete jingle follows MusicBool, not SoundBool, so it is silent in the second row
    // although effects are on.
    const Case cases[] = {
        {nullptr, nullptr, false, false}, {"1", nullptr, true, false}, {nullptr, "1", false, true},
        {"0", "0", false, false},         {"2", "1", false, true},
    };
    SoundController& player = MakePlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sound ? c.sound : "-") << " " << (c.music ? c.music : "-"));
        // Preferences stay from row to row, so without the deletes nullptr would mean the last
        // value written rather than none.
        PlayerPrefs::DeleteKey("SoundBool");
        PlayerPrefs::DeleteKey("MusicBool");
        if (c.sound) PlayerPrefs::SetInt("SoundBool", std::stoi(c.sound));
        if (c.music) PlayerPrefs::SetInt("MusicBool", std::stoi(c.music));
        for (const auto& s : player.audioSources) s->Stop();
        // The clip is emptied because music_menu from an earlier row would otherwise still be on
        // the source, and only a PlayBg in this row should put it there.
        player.audioSources[0]->SetClip(std::string());

        player.PlayClickSound();
        player.LevelComplete();
        player.PlayBg();
        EXPECT_EQ(OneShotPlaying("click"), c.effects);
        EXPECT_EQ(OneShotPlaying("jingle_complete"), c.musicPlays);
        EXPECT_EQ(player.audioSources[0]->clip == "music_menu" && player.audioSources[0]->IsPlaying(), c.musicPlays);
    }
}

TEST_F(EffectPlayer, RandomKickPastAShortListIsSilent) {
    SoundController& player = MakePlayer();
    PlayerPrefs::SetInt("SoundBool", 1);
    int played = 0;
    // The draw is random, so the test bounds the outcome instead of fixing it. With seven equally
    // likely indexes and two clips, forty draws without one hit have a chance of about 1 in
    // 700,000.
    for (int i = 0; i < 40; ++i) {
        // Ends the kick of the round before, whose voice would otherwise be counted as a second
        // one.
        player.audioSources[1]->Stop();
        player.PlayKickSound();
        const std::vector<std::string> shots = OneShots();
        ASSERT_LE(shots.size(), 1u);
        if (!shots.empty()) {
            EXPECT_TRUE(shots[0] == "points0" || shots[0] == "points1") << shots[0];
            ++played;
        }
    }
    EXPECT_GT(played, 0);
    EXPECT_LT(played, 40) << "draws of 2 to 6 find no clip";
}

}  // namespace
