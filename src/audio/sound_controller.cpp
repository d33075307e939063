/*
 * Plays effects and a background track for game events, as far as the player's settings allow.
 * Awake publishes the component as Static and lists the object's audio sources, which has to
 * happen before a sound can play. The event methods are thin: they pass a settings flag, a source
 * index and a clip name to PlayIf, which does the checks and the playing. Source 0 is the music
 * source, source 1 carries the general effects and source 2 enemy deaths. Flags are read from the
 * preferences at each request, so a changed setting counts from the next sound on.
 */
#include "audio/sound_controller.h"

#include "platform/prefs/prefs.h"

using engine::AudioSource;

namespace {
// The same key that SoundControl::Start sets to 1 when it is absent, so both files must spell it
// alike.
constexpr const char* kSoundFlag = "SoundBool";
// Governs the background track and the sounds of LevelComplete, LevelFail and CharSel, which play
// on source 0.
constexpr const char* kMusicFlag = "MusicBool";
}  // namespace

// The latest component to awake takes over Static, unlike SoundControl, where the first one keeps
// the instance. Nothing here carries the object across scene loads.
void SoundController::Awake() {
    Static = this;
    // A source's place among the object's components is the index the play methods use, so that
    // order has to be kept. Clearing first prevents doubled entries if Awake runs again.
    audioSources.clear();
    for (AudioSource* s : gameObject().GetComponents<AudioSource>()) audioSources.emplace_back(s);
    if (AudioSource* music = Source(0)) music->group = engine::AudioGroup::Music;
}

// If another controller has already taken Static, destroying this one leaves the pointer on the
// newer one.
void SoundController::OnDestroy() {
    if (Static == this) Static = nullptr;
}

// Does not collect on demand: until Awake has run the list is empty and each index gives null,
// which callers treat as silence.
AudioSource* SoundController::Source(size_t i) const { return i < audioSources.size() ? audioSources[i].Get() : nullptr; }

// Only a stored 1 means on; 0, 2 or another number means off.
bool SoundController::On(const char* flag) { return engine::PlayerPrefs::GetInt(flag) == 1; }

// A missing source, an empty clip name or a flag that is off makes the call silent, without a log
// line. IsPlaying is not consulted, so an effect can be requested again while an earlier one still
// sounds.
void SoundController::PlayIf(const char* flag, size_t source, const std::string& clip) {
    AudioSource* s = Source(source);
    if (s && !clip.empty() && On(flag)) s->PlayOneShot(clip);
}

// The draw uses a count fixed by the caller rather than the list's length, so adding or removing
// clips does not change the draw itself.
void SoundController::PlayRandom(const std::vector<std::string>& clips, int count) {
    // Drawn whether or not it sounds, so the random sequence does not depend on the setting.
    const int r = engine::Random::Range(0, count);
    // The drawn number is the index: with five clips listed, 4 plays the last and 5 plays nothing.
    if (static_cast<size_t>(r) < clips.size()) PlayIf(kSoundFlag, 1, clips[r]);
}

// Sets the track as the source's own clip instead of sending a one-shot, which is what lets
// Stopsound take it away again. The music flag is checked only here, at the start, and not while
// the track runs.
void SoundController::PlayBg() {
    AudioSource* s = Source(0);
    if (!s || BgSound.empty() || !On(kMusicFlag)) return;
    s->SetClip(BgSound);
    s->Play();
}

void SoundController::Stopsound() {
    if (AudioSource* s = Source(0)) s->SetClip(std::string());
}

void SoundController::PlayKickSound() { PlayRandom(NewKickSounds, 7); }
void SoundController::PlayPunchSound() { PlayRandom(NewPunchSounds, 10); }

// Sends the same clip to sources 1 and 0, both under the sound flag. Source 0 belongs to the music
// group, so that copy is switched by the effects setting but grouped with the music. A missing
// source silences only its own copy.
void SoundController::PlayJumpSound() {
    PlayIf(kSoundFlag, 1, JumpSound1);
    PlayIf(kSoundFlag, 0, JumpSound1);
}

// From here down to LevelSelBtn the methods play one clip on source 1 under the sound flag, with
// PlayEnemyDieSund as the one exception.
void SoundController::PlayClickSound() { PlayIf(kSoundFlag, 1, clickSound); }
// Not the same as LevelComplete below, which plays LCSound on source 0 under the music flag.
void SoundController::PlayLevelCompleteSound() { PlayIf(kSoundFlag, 1, levelcomplete); }
void SoundController::PlayCarExplosionSound() { PlayIf(kSoundFlag, 1, CarExplosionSound); }
void SoundController::PlayCarHitSound() { PlayIf(kSoundFlag, 1, CarHitSound); }
void SoundController::PlayDestEnabledSound() { PlayIf(kSoundFlag, 1, DestEnabledSoun); }
void SoundController::PlayHealthCollectedSound() { PlayIf(kSoundFlag, 1, HealthCollectedSoundd); }
void SoundController::PlaykeyAppearSound() { PlayIf(kSoundFlag, 1, keyAppearSound); }
void SoundController::PlayKeyollectedSound() { PlayIf(kSoundFlag, 1, KeyollectedSound); }
void SoundController::PlayRunSound() { PlayIf(kSoundFlag, 1, RunSound); }
void SoundController::PlayStar1() { PlayIf(kSoundFlag, 1, Star1); }
void SoundController::PlayStar2() { PlayIf(kSoundFlag, 1, Star2); }
void SoundController::PlayStar3() { PlayIf(kSoundFlag, 1, Star3); }
void SoundController::PlayFinalLc() { PlayIf(kSoundFlag, 1, FinalLC); }
void SoundController::PlaymenuHitSund() { PlayIf(kSoundFlag, 1, MenuHitSound); }
void SoundController::PlayEnemyHurtSund() { PlayIf(kSoundFlag, 1, EnemyHurt); }
// Uses source 2, so the object needs at least three audio sources for this to sound; with two,
// Source gives null and PlayIf does nothing.
void SoundController::PlayEnemyDieSund() { PlayIf(kSoundFlag, 2, EnemyDie); }
void SoundController::MalePlayerHitSund() { PlayIf(kSoundFlag, 1, MalePlayerHitSound); }
void SoundController::FeMalePlayerHitSund() { PlayIf(kSoundFlag, 1, FeMalePlayerHitSound); }
void SoundController::RoboPlayerHitSund() { PlayIf(kSoundFlag, 1, RoboPlayerHitSound); }
void SoundController::CharSelCam() { PlayIf(kSoundFlag, 1, CharSelCamMove); }
void SoundController::WeaponSwig() { PlayIf(kSoundFlag, 1, WeaponSwing); }
void SoundController::PlayActionSound() { PlayIf(kSoundFlag, 1, ActionSound); }
void SoundController::BossPopUp1Sound() { PlayIf(kSoundFlag, 1, BossPopUp1); }
void SoundController::BossPopUp2Sound() { PlayIf(kSoundFlag, 1, BossPopUp2); }
void SoundController::BossPopUp3Sound() { PlayIf(kSoundFlag, 1, BossPopUp3); }
void SoundController::BigMAnMsg1Sound() { PlayIf(kSoundFlag, 1, BigMAnMsg1); }
void SoundController::BigMAnMsg2Sound() { PlayIf(kSoundFlag, 1, BigMAnMsg2); }
void SoundController::BigMAnMsg3Sound() { PlayIf(kSoundFlag, 1, BigMAnMsg3); }
void SoundController::BigMAnMsg4Sound() { PlayIf(kSoundFlag, 1, BigMAnMsg4); }
void SoundController::FirstAsstMsg1Sound() { PlayIf(kSoundFlag, 1, FirstAssistantPopup1); }
void SoundController::FirstAsstMsg2Sound() { PlayIf(kSoundFlag, 1, FirstAssistantPopup2); }
void SoundController::SecondAsstMsg1Sound() { PlayIf(kSoundFlag, 1, SecondAssistantPopup1); }
void SoundController::ThirdAsstMsg1Sound() { PlayIf(kSoundFlag, 1, ThirdAssistantPopup1); }
void SoundController::FourthAsstMsg1Sound() { PlayIf(kSoundFlag, 1, FourthAssistantPopup1); }
void SoundController::Kidnap1Sound() { PlayIf(kSoundFlag, 1, Kidnap1); }
void SoundController::Kidnap2Sound() { PlayIf(kSoundFlag, 1, kidnap2); }
void SoundController::FAllDownSound() { PlayIf(kSoundFlag, 1, fallDown); }
void SoundController::LetsPlaySnd() { PlayIf(kSoundFlag, 1, LetsPlaySound); }
void SoundController::CharAppear() { PlayIf(kSoundFlag, 1, CharApeearSound); }
void SoundController::CharDisppear() { PlayIf(kSoundFlag, 1, CharDissaperSound); }
void SoundController::LevelSelBtn() { PlayIf(kSoundFlag, 1, LevelSelButtonSound); }
// This and the next two count as music: they stay silent when music is off, even with effects on.
// PlayIf calls neither SetClip nor Stop, so the clip PlayBg gave source 0 is not replaced here.
void SoundController::LevelComplete() { PlayIf(kMusicFlag, 0, LCSound); }
void SoundController::LevelFail() { PlayIf(kMusicFlag, 0, LFSound); }
void SoundController::CharSel() { PlayIf(kMusicFlag, 0, CSSound); }

// Each string is the name under which the registry knows the member, and it repeats the C++
// spelling, odd ones included. When renaming a member, keep its string unless the data that uses
// the name changes too.
void SoundController::Reflect(engine::TypeBuilder<SoundController>& t) {
    t.Field("BgSoundsObj", &SoundController::BgSoundsObj).Field("IsAsstLevel", &SoundController::IsAsstLevel);
    // Clip fields hold names, not audio. An empty BgSound makes PlayBg return early, and the other
    // clips played through PlayIf are checked there.
    t.Field("BgSound", &SoundController::BgSound);
    t.Field("clickSound", &SoundController::clickSound);
    t.Field("levelcomplete", &SoundController::levelcomplete);
    t.Field("CarExplosionSound", &SoundController::CarExplosionSound);
    t.Field("CarHitSound", &SoundController::CarHitSound);
    t.Field("DestEnabledSoun", &SoundController::DestEnabledSoun);
    t.Field("HealthCollectedSoundd", &SoundController::HealthCollectedSoundd);
    t.Field("keyAppearSound", &SoundController::keyAppearSound);
    t.Field("KeyollectedSound", &SoundController::KeyollectedSound);
    t.Field("RunSound", &SoundController::RunSound);
    t.Field("Star1", &SoundController::Star1);
    t.Field("Star2", &SoundController::Star2);
    t.Field("Star3", &SoundController::Star3);
    t.Field("FinalLC", &SoundController::FinalLC);
    t.Field("MenuHitSound", &SoundController::MenuHitSound);
    t.Field("EnemyHurt", &SoundController::EnemyHurt);
    t.Field("EnemyDie", &SoundController::EnemyDie);
    t.Field("MalePlayerHitSound", &SoundController::MalePlayerHitSound);
    t.Field("FeMalePlayerHitSound", &SoundController::FeMalePlayerHitSound);
    t.Field("RoboPlayerHitSound", &SoundController::RoboPlayerHitSound);
    t.Field("CharSelCamMove", &SoundController::CharSelCamMove);
    t.Field("WeaponSwing", &SoundController::WeaponSwing);
    t.Field("ActionSound", &SoundController::ActionSound);
    t.Field("BossPopUp1", &SoundController::BossPopUp1);
    t.Field("BossPopUp2", &SoundController::BossPopUp2);
    t.Field("BossPopUp3", &SoundController::BossPopUp3);
    t.Field("BigMAnMsg1", &SoundController::BigMAnMsg1);
    t.Field("BigMAnMsg2", &SoundController::BigMAnMsg2);
    t.Field("BigMAnMsg3", &SoundController::BigMAnMsg3);
    t.Field("BigMAnMsg4", &SoundController::BigMAnMsg4);
    t.Field("FirstAssistantPopup1", &SoundController::FirstAssistantPopup1);
    t.Field("FirstAssistantPopup2", &SoundController::FirstAssistantPopup2);
    t.Field("SecondAssistantPopup1", &SoundController::SecondAssistantPopup1);
    t.Field("ThirdAssistantPopup1", &SoundController::ThirdAssistantPopup1);
    t.Field("FourthAssistantPopup1", &SoundController::FourthAssistantPopup1);
    t.Field("Kidnap1", &SoundController::Kidnap1);
    t.Field("kidnap2", &SoundController::kidnap2);
    t.Field("fallDown", &SoundController::fallDown);
    t.Field("LetsPlaySound", &SoundController::LetsPlaySound);
    t.Field("CharApeearSound", &SoundController::CharApeearSound);
    t.Field("CharDissaperSound", &SoundController::CharDissaperSound);
    t.Field("LevelSelButtonSound", &SoundController::LevelSelButtonSound);
    t.Field("LCSound", &SoundController::LCSound);
    t.Field("LFSound", &SoundController::LFSound);
    t.Field("CSSound", &SoundController::CSSound);
    t.Field("JumpSound1", &SoundController::JumpSound1);
    t.Field("CarCatchFireSound", &SoundController::CarCatchFireSound);
    t.Field("KickSound", &SoundController::KickSound);
    t.Field("PunchSound", &SoundController::PunchSound);
    t.Field("JumpSound", &SoundController::JumpSound);
    t.Field("levelfailed", &SoundController::levelfailed);
    // PlayRandom indexes these two lists. An entry left empty keeps its place and is silent when
    // drawn, while removing it moves the later clips down by one.
    t.Field("NewPunchSounds", &SoundController::NewPunchSounds);
    t.Field("NewKickSounds", &SoundController::NewKickSounds);
    // The registered methods take no arguments, so a call by name has nothing to supply. The
    // helpers PlayIf, PlayRandom, Source and On are not registered.
    t.Method("PlayBg", &SoundController::PlayBg);
    t.Method("Stopsound", &SoundController::Stopsound);
    t.Method("PlayKickSound", &SoundController::PlayKickSound);
    t.Method("PlayPunchSound", &SoundController::PlayPunchSound);
    t.Method("PlayJumpSound", &SoundController::PlayJumpSound);
    t.Method("PlayClickSound", &SoundController::PlayClickSound);
    t.Method("PlayLevelCompleteSound", &SoundController::PlayLevelCompleteSound);
    t.Method("PlayCarExplosionSound", &SoundController::PlayCarExplosionSound);
    t.Method("PlayCarHitSound", &SoundController::PlayCarHitSound);
    t.Method("PlayDestEnabledSound", &SoundController::PlayDestEnabledSound);
    t.Method("PlayHealthCollectedSound", &SoundController::PlayHealthCollectedSound);
    t.Method("PlaykeyAppearSound", &SoundController::PlaykeyAppearSound);
    t.Method("PlayKeyollectedSound", &SoundController::PlayKeyollectedSound);
    t.Method("PlayRunSound", &SoundController::PlayRunSound);
    t.Method("PlayStar1", &SoundController::PlayStar1);
    t.Method("PlayStar2", &SoundController::PlayStar2);
    t.Method("PlayStar3", &SoundController::PlayStar3);
    t.Method("PlayFinalLc", &SoundController::PlayFinalLc);
    t.Method("PlaymenuHitSund", &SoundController::PlaymenuHitSund);
    t.Method("PlayEnemyHurtSund", &SoundController::PlayEnemyHurtSund);
    t.Method("PlayEnemyDieSund", &SoundController::PlayEnemyDieSund);
    t.Method("MalePlayerHitSund", &SoundController::MalePlayerHitSund);
    t.Method("FeMalePlayerHitSund", &SoundController::FeMalePlayerHitSund);
    t.Method("RoboPlayerHitSund", &SoundController::RoboPlayerHitSund);
    t.Method("CharSelCam", &SoundController::CharSelCam);
    t.Method("WeaponSwig", &SoundController::WeaponSwig);
    t.Method("PlayActionSound", &SoundController::PlayActionSound);
    t.Method("BossPopUp1Sound", &SoundController::BossPopUp1Sound);
    t.Method("BossPopUp2Sound", &SoundController::BossPopUp2Sound);
    t.Method("BossPopUp3Sound", &SoundController::BossPopUp3Sound);
    t.Method("BigMAnMsg1Sound", &SoundController::BigMAnMsg1Sound);
    t.Method("BigMAnMsg2Sound", &SoundController::BigMAnMsg2Sound);
    t.Method("BigMAnMsg3Sound", &SoundController::BigMAnMsg3Sound);
    t.Method("BigMAnMsg4Sound", &SoundController::BigMAnMsg4Sound);
    t.Method("FirstAsstMsg1Sound", &SoundController::FirstAsstMsg1Sound);
    t.Method("FirstAsstMsg2Sound", &SoundController::FirstAsstMsg2Sound);
    t.Method("SecondAsstMsg1Sound", &SoundController::SecondAsstMsg1Sound);
    t.Method("ThirdAsstMsg1Sound", &SoundController::ThirdAsstMsg1Sound);
    t.Method("FourthAsstMsg1Sound", &SoundController::FourthAsstMsg1Sound);
    t.Method("Kidnap1Sound", &SoundController::Kidnap1Sound);
    t.Method("Kidnap2Sound", &SoundController::Kidnap2Sound);
    t.Method("FAllDownSound", &SoundController::FAllDownSound);
    t.Method("LetsPlaySnd", &SoundController::LetsPlaySnd);
    t.Method("CharAppear", &SoundController::CharAppear);
    t.Method("CharDisppear", &SoundController::CharDisppear);
    t.Method("LevelSelBtn", &SoundController::LevelSelBtn);
    t.Method("LevelComplete", &SoundController::LevelComplete);
    t.Method("LevelFail", &SoundController::LevelFail);
    t.Method("CharSel", &SoundController::CharSel);
}
