#include "audio/sound_manager.h"

void Sound_Manager::Start() {
    if (_instance) return;
    _instance = this;
    DontDestroyOnLoad(&gameObject());
}

void Sound_Manager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void Sound_Manager::PlayButtonSound() {
    if (engine::AudioSource* s = Sound_Button ? Sound_Button->GetComponent<engine::AudioSource>() : nullptr) s->Play();
}

void Sound_Manager::PlayMenuMusic() {
    engine::AudioSource* s = Sound_Menu ? Sound_Menu->GetComponent<engine::AudioSource>() : nullptr;
    if (s && !s->IsPlaying()) s->Play();
}

void Sound_Manager::Reflect(engine::TypeBuilder<Sound_Manager>& t) {
    t.Field("Sound_Menu", &Sound_Manager::Sound_Menu)
        .Field("Sound_Button", &Sound_Manager::Sound_Button)
        .Method("PlayButtonSound", &Sound_Manager::PlayButtonSound)
        .Method("PlayMenuMusic", &Sound_Manager::PlayMenuMusic)
        .Method("Stop_AllSounds", &Sound_Manager::Stop_AllSounds);
}
