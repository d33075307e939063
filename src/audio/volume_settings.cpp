/*
 * Hands each engine group its volume; a switch at 0 silences its group whatever the slider says.
 */
#include "audio/volume_settings.h"

#include "platform/audio/audio.h"

void VolumeSettings::Apply() {
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Music, Music());
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Effects, Effects());
}
