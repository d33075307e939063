#pragma once
// A general sound-effect player with named clips, each played once only while its preference flag
// ("SoundBool" for effects, "MusicBool" for music) is 1. Scenes bind its operations to buttons and
// animation events.

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

class SoundController : public engine::Component {
public:
    static inline SoundController* Static = nullptr;

    // 0 music and jingles, 1 effects, 2 a second effects source.
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::Ref<engine::GameObject> BgSoundsObj;  // not used
    bool IsAsstLevel = false;                    // not used
    // Clips by name in the clip library.
    std::string BgSound, clickSound, levelcomplete, CarExplosionSound, CarHitSound, DestEnabledSoun,
        HealthCollectedSoundd, keyAppearSound, KeyollectedSound, RunSound, Star1, Star2, Star3,
        FinalLC, MenuHitSound, EnemyHurt, EnemyDie, MalePlayerHitSound, FeMalePlayerHitSound,
        RoboPlayerHitSound, CharSelCamMove, WeaponSwing, ActionSound, BossPopUp1, BossPopUp2,
        BossPopUp3, BigMAnMsg1, BigMAnMsg2, BigMAnMsg3, BigMAnMsg4, FirstAssistantPopup1,
        FirstAssistantPopup2, SecondAssistantPopup1, ThirdAssistantPopup1, FourthAssistantPopup1,
        Kidnap1, kidnap2, fallDown, LetsPlaySound, CharApeearSound, CharDissaperSound,
        LevelSelButtonSound, LCSound, LFSound, CSSound, JumpSound1, CarCatchFireSound, KickSound,
        PunchSound, JumpSound, levelfailed;
    std::vector<std::string> NewPunchSounds, NewKickSounds;

    // Puts BgSound on the music source and starts it, when "MusicBool" is 1.
    void PlayBg();
    // Clears the music source's clip.
    void Stopsound();
    // A random kick or punch clip; a draw past the end of its list is silent.
    void PlayKickSound();
    void PlayPunchSound();
    // On the effects source and again on the object's first source.
    void PlayJumpSound();
    void PlayClickSound();
    void PlayLevelCompleteSound();
    void PlayCarExplosionSound();
    void PlayCarHitSound();
    void PlayDestEnabledSound();
    void PlayHealthCollectedSound();
    void PlaykeyAppearSound();
    void PlayKeyollectedSound();
    void PlayRunSound();
    void PlayStar1();
    void PlayStar2();
    void PlayStar3();
    void PlayFinalLc();
    void PlaymenuHitSund();
    void PlayEnemyHurtSund();
    void PlayEnemyDieSund();
    void MalePlayerHitSund();
    void FeMalePlayerHitSund();
    void RoboPlayerHitSund();
    void CharSelCam();
    void WeaponSwig();
    void PlayActionSound();
    void BossPopUp1Sound();
    void BossPopUp2Sound();
    void BossPopUp3Sound();
    void BigMAnMsg1Sound();
    void BigMAnMsg2Sound();
    void BigMAnMsg3Sound();
    void BigMAnMsg4Sound();
    void FirstAsstMsg1Sound();
    void FirstAsstMsg2Sound();
    void SecondAsstMsg1Sound();
    void ThirdAsstMsg1Sound();
    void FourthAsstMsg1Sound();
    void Kidnap1Sound();
    void Kidnap2Sound();
    void FAllDownSound();
    void LetsPlaySnd();
    void CharAppear();
    void CharDisppear();
    void LevelSelBtn();
    void LevelComplete();
    void LevelFail();
    void CharSel();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<SoundController>& t);

private:
    engine::AudioSource* Source(size_t i) const;
    static bool On(const char* flag);
    void PlayIf(const char* flag, size_t source, const std::string& clip);
    void PlayRandom(const std::vector<std::string>& clips, int count);
};
