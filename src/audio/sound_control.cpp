/*
 * Turns the game's sound events into playback on the audio sources of one object, picked by their
 * position. The first component to start becomes the shared instance and survives scene loads.
 * Operations on the object's own sources go through Source and do nothing when that source is
 * absent. Short effects go out through PlayOnce, while music, result and crowd tracks are set as a
 * source's clip and played. Page music and the ducking for the reward jingle share source 2, so a
 * change to one affects the other.
 */
#include "audio/sound_control.h"

#include "audio/volume_settings.h"
#include "platform/prefs/prefs.h"

using engine::AudioSource;

namespace {
bool InMenuScene() { return engine::SceneManager::GetActiveScene().name == "UIScene"; }

void PlayOnce(AudioSource* source, const std::string& clip) {
    if (source && !clip.empty()) source->PlayOneShot(clip);
}
}  // namespace

// Only the first component claims the instance and outlives scene loads; a later one still
// collects its own sources but leaves the pointer alone.
void SoundControl::Start() {
    if (!_instance) {
        _instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    CollectSources();
    // A new player's effects are on; a player who switched them off keeps that choice.
    if (!engine::PlayerPrefs::HasKey("SoundBool")) engine::PlayerPrefs::SetInt("SoundBool", 1);
}

// The position of each AudioSource among the object's components decides its role, so reordering
// them swaps roles. Clearing first keeps a second run, from Source and then Start, from listing
// them twice.
void SoundControl::CollectSources() {
    uisource.clear();
    for (AudioSource* s : gameObject().GetComponents<AudioSource>()) uisource.emplace_back(s);
    // The jingles and the page music follow the music volume; the rest are effects.
    for (size_t i = 0; i < uisource.size(); ++i)
        uisource[i]->group = i == kJingles || i == kMusic ? engine::AudioGroup::Music : engine::AudioGroup::Effects;
}

void SoundControl::Update() { VolumeSettings::Apply(); }

// A duplicate being destroyed must not clear the pointer to the surviving instance.
void SoundControl::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

AudioSource* SoundControl::Source(size_t i) {
    // Another component's first frame may come before ours.
    if (uisource.empty()) CollectSources();
    return i < uisource.size() ? uisource[i].Get() : nullptr;
}

void SoundControl::PlayButtonClickSound() {
    AudioSource* s = Source(3);
    if (!s) return;
    PlayOnce(s, buttonclick);
    s->volume = 0.6f;
}

// With seven clips, index 6 plays the last one, while 7 or -1 plays nothing but still sets the
// volume to full.
void SoundControl::PlayPointsSound(int pointindex) {
    AudioSource* s = Source(4);
    if (!s) return;
    s->volume = 1.0f;
    if (pointindex >= 0 && static_cast<size_t>(pointindex) < pointssound.size()) PlayOnce(s, pointssound[pointindex]);
}

void SoundControl::PlayGiantHit(AudioSource* source, const std::string& audioClip) { PlayOnce(source, audioClip); }

void SoundControl::PlayLevelCompleteSound(const std::string& audioClip) { PlayOnce(Source(1), audioClip); }

void SoundControl::PlayLevelCompletePageSound() {
    AudioSource* s = Source(1);
    if (!s) return;
    s->SetClip(levelcompletepagesound);
    s->volume = 0.8f;
    s->loop = true;
    engine::Debug::Log(std::string("Uisourec1") + (s->IsPlaying() ? "True" : "False"));
    if (!s->IsPlaying()) s->Play();
}

void SoundControl::PlayLevelFailSound() {
    AudioSource* s = Source(1);
    if (!s) return;
    s->SetClip(levelfailsound);
    if (s->IsPlaying()) return;
    s->loop = true;
    s->Play();
}

void SoundControl::PlayLevelPopupSound() {
    AudioSource* s = Source(1);
    if (!s) return;
    s->SetClip(popupsound);
    s->volume = 0.6f;
    if (!s->IsPlaying()) s->Play();
}

// Ducks the page music to half volume, then leaves it to ReturnMusicAfter to raise it again. When
// no page music plays, only the jingle is started.
void SoundControl::PlayGunRewardSound() {
    AudioSource* music = Source(2);
    AudioSource* jingles = Source(1);
    if (music && music->IsPlaying()) {
        music->volume = 0.5f;
        // A second purchase during the jingle restarts the wait from its own jingle.
        StopCoroutine(musicReturn_);
        // Has is asked before Get, so an empty or unknown clip name gives a null jingle and a wait
        // of zero.
        engine::AudioClipPtr jingle =
            jingles && !levelcompetesound.empty() && engine::AudioClips::Has(levelcompetesound)
                ? engine::AudioClips::Get(levelcompetesound)
                : nullptr;
        // Pitch changes how long a clip lasts: 3 seconds of audio at pitch 1.5 take 2 seconds. A
        // missing source or a pitch of zero or below counts as 1, which keeps the division valid.
        const float pitch = jingles && jingles->pitch > 0.0f ? jingles->pitch : 1.0f;
        musicReturn_ = StartCoroutine(ReturnMusicAfter(jingle ? jingle->Length() / pitch : 0.0f));
    }
    PlayOnce(jingles, levelcompetesound);
}

engine::Routine SoundControl::ReturnMusicAfter(float seconds) {
    // Real time: the jingle plays on whatever the time scale is.
    if (seconds > 0.0f) co_await engine::WaitForSecondsRealtime{seconds};
    // Also when the music stopped or changed page meanwhile, so the next track is not left ducked.
    if (AudioSource* music = Source(2)) music->volume = 1.0f;
}

void SoundControl::ResetBgSound() {
    AudioSource* s = Source(2);
    if (s && s->IsPlaying()) s->volume = 1.0f;
}

void SoundControl::PlaySpinSound(AudioSource* source, const std::string& audioClip) {
    if (source && !source->IsPlaying()) PlayOnce(source, audioClip);
}

void SoundControl::PlaySpinSoundFinish(AudioSource* source, const std::string& audioClip) {
    if (!source) return;
    source->SetClip(audioClip);
    PlayOnce(source, audioClip);
}

void SoundControl::PlayCrowdSoundStart(const std::string& audioClip) {
    AudioSource* s = Source(0);
    if (!s || InMenuScene()) return;
    s->loop = false;
    s->SetClip(audioClip);
    if (!audioClip.empty()) s->Play();
}

// Does nothing while the source is playing, so repeated calls let the start clip run out before
// the loop takes over.
void SoundControl::PlayCrowdSoundLoop(const std::string& audioClip) {
    AudioSource* s = Source(0);
    if (!s || s->IsPlaying() || InMenuScene() || audioClip.empty()) return;
    s->SetClip(audioClip);
    s->loop = true;
    s->Play();
}

void SoundControl::StopCrowdSound() {
    AudioSource* s = Source(0);
    if (!s) return;
    s->loop = false;
    s->SetClip(std::string());
    s->Stop();
}

// Skipped while the crowd source is playing, so a running crowd loop has to end before this can be
// heard.
void SoundControl::PlayFinsishCrowdSound() {
    AudioSource* s = Source(0);
    if (s && !s->IsPlaying()) PlayOnce(s, finishcrowdSound);
}

// A clipIndex past the end of bgsounds leaves the present clip in place, and that clip plays if
// the source is idle. Clearing isspinsoundplayed lets the spin page play its track again on the
// next visit.
void SoundControl::PlayPageMusic(size_t clipIndex) {
    AudioSource* s = Source(2);
    if (!s) return;
    s->loop = true;
    if (clipIndex < bgsounds.size()) s->SetClip(bgsounds[clipIndex]);
    isspinsoundplayed = false;
    if (!s->IsPlaying() && !s->clip.empty()) s->Play();
}

void SoundControl::PlayMenuBgsound() { PlayPageMusic(0); }
void SoundControl::PlayGunBgsound() { PlayPageMusic(1); }
void SoundControl::PlayLevelBgsound() { PlayPageMusic(0); }

// Plays the spin track once per visit although it is called every frame: the first idle call sets
// isspinsoundplayed and plays, calls during the track stop at IsPlaying, and calls after its end
// stop at the flag.
void SoundControl::PlaySpinBgsound() {
    AudioSource* s = Source(2);
    if (!s) return;
    if (bgsounds.size() > 2) s->SetClip(bgsounds[2]);
    s->loop = false;
    if (s->IsPlaying() || isspinsoundplayed) return;
    isspinsoundplayed = true;
    if (!s->clip.empty()) s->Play();
}

// A state with no case, such as 2, also leaves isspinsoundplayed as it is, so going from the spin
// page to such a page and back does not replay the spin track.
void SoundControl::PlayPageBgsound(int pageState) {
    switch (pageState) {
        case kPageMenu: PlayMenuBgsound(); break;
        case kPageGun: PlayGunBgsound(); break;
        case kPageSpin: PlaySpinBgsound(); break;
        case kPageLevel: PlayLevelBgsound(); break;
        default: break;
    }
}

// The strings are the names the registry knows these members by, odd spellings included.
// PlayGiantHit, PlaySpinSound and PlaySpinSoundFinish, which take an AudioSource pointer, are not
// registered, and neither is uisource, which CollectSources fills.
void SoundControl::Reflect(engine::TypeBuilder<SoundControl>& t) {
    t.Field("gianthitsound", &SoundControl::gianthitsound)
        .Field("levelcompetesound", &SoundControl::levelcompetesound)
        .Field("levelcompletepagesound", &SoundControl::levelcompletepagesound)
        .Field("levelfailsound", &SoundControl::levelfailsound)
        .Field("spinsound", &SoundControl::spinsound)
        .Field("spinfinish", &SoundControl::spinfinish)
        .Field("crowdloopsound", &SoundControl::crowdloopsound)
        .Field("crowdstartsound", &SoundControl::crowdstartsound)
        .Field("popupsound", &SoundControl::popupsound)
        .Field("buttonclick", &SoundControl::buttonclick)
        .Field("finishcrowdSound", &SoundControl::finishcrowdSound)
        .Field("pointssound", &SoundControl::pointssound)
        .Field("bgsounds", &SoundControl::bgsounds)
        .Method("PlayButtonClickSound", &SoundControl::PlayButtonClickSound)
        .Method("PlayPointsSound", &SoundControl::PlayPointsSound)
        .Method("PlayLevelCompletePageSound", &SoundControl::PlayLevelCompletePageSound)
        .Method("PlayLevelFailSound", &SoundControl::PlayLevelFailSound)
        .Method("PlayLevelPopupSound", &SoundControl::PlayLevelPopupSound)
        .Method("PlayGunRewardSound", &SoundControl::PlayGunRewardSound)
        .Method("ResetBgSound", &SoundControl::ResetBgSound)
        .Method("PlayLevelCompleteSound", &SoundControl::PlayLevelCompleteSound)
        .Method("PlayCrowdSoundStart", &SoundControl::PlayCrowdSoundStart)
        .Method("PlayCrowdSoundLoop", &SoundControl::PlayCrowdSoundLoop)
        .Method("StopCrowdSound", &SoundControl::StopCrowdSound)
        .Method("PlayFinsishCrowdSound", &SoundControl::PlayFinsishCrowdSound)
        .Method("PlayMenuBgsound", &SoundControl::PlayMenuBgsound)
        .Method("PlayGunBgsound", &SoundControl::PlayGunBgsound)
        .Method("PlayLevelBgsound", &SoundControl::PlayLevelBgsound)
        .Method("PlaySpinBgsound", &SoundControl::PlaySpinBgsound)
        .Method("PlayPageBgsound", &SoundControl::PlayPageBgsound);
}
