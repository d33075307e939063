/*
 * Plays the menu's music and button sound and plays clips on sources that callers hand in. Start
 * makes the first component to run the shared _instance, keeps its object across scene loads and
 * puts the menu music in the engine's music group. The one-shot operations need none of that
 * state: they work only on the source and clip name passed to them. A missing object, source or
 * clip name leads to silence.
 */
#include "audio/sound_manager.h"

using engine::AudioSource;

namespace {
// Drops the request when the source is null or the clip name is empty, so the callers below need
// no checks of their own.
void PlayOnce(AudioSource* source, const std::string& clip) {
    if (source && !clip.empty()) source->PlayOneShot(clip);
}

// Sets the clip even when its name is empty: the source then loses its former clip and nothing is
// played.
void PlayOwnClip(AudioSource* source, const std::string& clip) {
    if (!source) return;
    source->SetClip(clip);
    PlayOnce(source, clip);
}
}  // namespace

// A later component returns before touching anything, so the first one's object and sources stay
// in use. It isn't destroyed; it just never becomes _instance.
void Sound_Manager::Start() {
    if (_instance) return;
    _instance = this;
    DontDestroyOnLoad(&gameObject());
    uisource.Reset(GetComponent<AudioSource>());
    // Puts the menu music under the volume that VolumeSettings::Apply gives the music group, so
    // the music slider and switch act on it.
    if (AudioSource* music = Sound_Menu ? Sound_Menu->GetComponent<AudioSource>() : nullptr)
        music->group = engine::AudioGroup::Music;
}

// The check matters because a second component dies with its scene, and that must not clear the
// pointer to the kept one.
void Sound_Manager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void Sound_Manager::PlayButtonSound() {
    if (AudioSource* s = Sound_Button ? Sound_Button->GetComponent<AudioSource>() : nullptr) s->Play();
}

// Can be called on every return to the menu: music that is already running is left to play on.
void Sound_Manager::PlayMenuMusic() {
    AudioSource* s = Sound_Menu ? Sound_Menu->GetComponent<AudioSource>() : nullptr;
    if (s && !s->IsPlaying()) s->Play();
}

void Sound_Manager::PlayGiantHit(AudioSource* source, const std::string& audioClip) { PlayOnce(source, audioClip); }
void Sound_Manager::PlayLevelCompleteSound(AudioSource* source, const std::string& audioClip) {
    PlayOnce(source, audioClip);
}
void Sound_Manager::PlayLevelFailSound(AudioSource* source, const std::string& audioClip) { PlayOnce(source, audioClip); }
void Sound_Manager::PlaySpinSound(AudioSource* source, const std::string& audioClip) { PlayOwnClip(source, audioClip); }
void Sound_Manager::PlaySpinSoundFinish(AudioSource* source, const std::string& audioClip) {
    PlayOwnClip(source, audioClip);
}

// Only the handlers without arguments are registered by name; those that take a source and a clip
// are for calls from code. uisource is left out because Start looks it up.
void Sound_Manager::Reflect(engine::TypeBuilder<Sound_Manager>& t) {
    t.Field("Sound_Menu", &Sound_Manager::Sound_Menu)
        .Field("Sound_LevelSel", &Sound_Manager::Sound_LevelSel)
        .Field("Sound_LeveFail", &Sound_Manager::Sound_LeveFail)
        .Field("Sound_Levelcomplete", &Sound_Manager::Sound_Levelcomplete)
        .Field("Sound_Button", &Sound_Manager::Sound_Button)
        .Field("Sound_Win", &Sound_Manager::Sound_Win)
        .Field("gunsel", &Sound_Manager::gunsel)
        .Field("Sound_GunUpgrade", &Sound_Manager::Sound_GunUpgrade)
        .Field("Sound_Forest", &Sound_Manager::Sound_Forest)
        .Field("Sound_Desert", &Sound_Manager::Sound_Desert)
        .Field("Sound_BeforeFire", &Sound_Manager::Sound_BeforeFire)
        .Field("Sound_AfterFire", &Sound_Manager::Sound_AfterFire)
        .Field("Sound_DinoAttack", &Sound_Manager::Sound_DinoAttack)
        .Field("Sound_DinoWalkGrass", &Sound_Manager::Sound_DinoWalkGrass)
        .Field("Sound_DinoWalkMud", &Sound_Manager::Sound_DinoWalkMud)
        .Field("Sound_VehicleMovement", &Sound_Manager::Sound_VehicleMovement)
        .Field("Sound_Brake", &Sound_Manager::Sound_Brake)
        .Field("Sound_Carnotaurus", &Sound_Manager::Sound_Carnotaurus)
        .Field("Sound_Para", &Sound_Manager::Sound_Para)
        .Field("Sound_Steg", &Sound_Manager::Sound_Steg)
        .Field("Sound_Tric", &Sound_Manager::Sound_Tric)
        .Field("Sound_tirano", &Sound_Manager::Sound_tirano)
        .Field("Sound_Zoom", &Sound_Manager::Sound_Zoom)
        .Field("Sound_DinoHurt", &Sound_Manager::Sound_DinoHurt)
        .Field("gianthitsound", &Sound_Manager::gianthitsound)
        .Field("levelcompetesound", &Sound_Manager::levelcompetesound)
        .Field("levelfailsound", &Sound_Manager::levelfailsound)
        .Field("spinsound", &Sound_Manager::spinsound)
        .Field("spinfinish", &Sound_Manager::spinfinish)
        .Method("PlayButtonSound", &Sound_Manager::PlayButtonSound)
        .Method("PlayMenuMusic", &Sound_Manager::PlayMenuMusic)
        .Method("Stop_AllSounds", &Sound_Manager::Stop_AllSounds);
}
