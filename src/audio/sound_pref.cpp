/*
 * Shows and flips the run-wide sound flag. Because Sound is static, Start applies the last choice
 * again when the page is created anew.
 */
#include "audio/sound_pref.h"

#include "platform/audio/audio.h"

void Sound_Pref::Start() { Show(Sound); }

void Sound_Pref::Btn_SoundClick() {
    // Logged before the flip, so the text names the state being entered.
    engine::Debug::Log(Sound ? "----Sound Off" : "----Sound On");
    Sound = !Sound;
    Show(Sound);
}

void Sound_Pref::Show(bool on) {
    engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    if (Sound_On) Sound_On->SetActive(on);
    if (Sound_Off) Sound_Off->SetActive(!on);
}

void Sound_Pref::Reflect(engine::TypeBuilder<Sound_Pref>& t) {
    t.Field("Sound_Btn", &Sound_Pref::Sound_Btn)
        .Field("Sound_Off", &Sound_Pref::Sound_Off)
        .Field("Sound_On", &Sound_Pref::Sound_On)
        .Method("Btn_SoundClick", &Sound_Pref::Btn_SoundClick);
}
