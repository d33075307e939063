#pragma once
// The game's sound component, one for the whole run: five sources with fixed roles
// (0 crowd, 1 jingles and result music, 2 page music, 3 button clicks, 4 hit points) and one
// operation per sound event of a level and of the result pages.

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

class SoundControl : public engine::Component {
public:
    static inline SoundControl* _instance = nullptr;

    // Clips by name in the clip library.
    std::string gianthitsound, levelcompetesound, levelcompletepagesound, levelfailsound, spinsound, spinfinish,
        crowdloopsound, crowdstartsound, popupsound, buttonclick, finishcrowdSound;
    std::vector<engine::Ref<engine::AudioSource>> uisource;
    std::vector<std::string> pointssound;
    std::vector<std::string> bgsounds;
    bool isspinsoundplayed = false;

    void Start() override;
    // Keeps the music and effects volumes the player chose.
    void Update() override;
    void OnDestroy() override;

    void PlayButtonClickSound();
    // pointindex 0..6, one clip per points value of the badge; others are silent.
    void PlayPointsSound(int pointindex);
    void PlayGiantHit(engine::AudioSource* source, const std::string& audioClip);
    void PlayLevelCompleteSound(const std::string& audioClip);
    void PlayLevelCompletePageSound();
    void PlayLevelFailSound();
    void PlayLevelPopupSound();
    // A gun bought: the jingle over the page music, ducked.
    void PlayGunRewardSound();
    void ResetBgSound();
    // The wheel's own source: a tick is skipped while the last one still sounds.
    void PlaySpinSound(engine::AudioSource* source, const std::string& audioClip);
    void PlaySpinSoundFinish(engine::AudioSource* source, const std::string& audioClip);
    void PlayCrowdSoundStart(const std::string& audioClip);
    void PlayCrowdSoundLoop(const std::string& audioClip);
    void StopCrowdSound();
    void PlayFinsishCrowdSound();
    void PlayMenuBgsound();
    void PlayGunBgsound();
    void PlayLevelBgsound();
    void PlaySpinBgsound();
    // The page music of a front-end page, by its page state's value; pages without music leave
    // the music as it is. The game calls it each frame while the menu scene is active.
    void PlayPageBgsound(int pageState);
    // Page state values that have music.
    static constexpr int kPageMenu = 0, kPageGun = 1, kPageSpin = 3, kPageLevel = 4;

    // The sources that play music: jingles and result music, and the page music.
    static constexpr size_t kJingles = 1, kMusic = 2;

    // Source i, or null when the object carries fewer.
    engine::AudioSource* Source(size_t i);

    static void Reflect(engine::TypeBuilder<SoundControl>& t);

private:
    void CollectSources();
    void PlayPageMusic(size_t clipIndex);
    // Full volume again once the gun reward jingle has ended.
    engine::Routine ReturnMusicAfter(float seconds);
    engine::RoutineHandle musicReturn_;
};
