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
    void OnDestroy() override;

    void PlayButtonClickSound();
    void PlayPointsSound(int pointindex);
    void PlayLevelCompleteSound(const std::string& audioClip);
    void PlayLevelCompletePageSound();
    void PlayLevelFailSound();
    void PlayLevelPopupSound();
    // A gun bought: the jingle over the page music, ducked.
    void PlayGunRewardSound();
    void ResetBgSound();
    void PlayCrowdSoundStart(const std::string& audioClip);
    void StopCrowdSound();
    void PlayFinsishCrowdSound();
    void PlayMenuBgsound();
    void PlayGunBgsound();
    void PlayLevelBgsound();
    void PlaySpinBgsound();

    // Source i, or null when the object carries fewer.
    engine::AudioSource* Source(size_t i);

    static void Reflect(engine::TypeBuilder<SoundControl>& t);

private:
    void PlayPageMusic(size_t clipIndex);
};
