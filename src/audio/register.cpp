/*
 * Hands the sound components to the engine's type registry, each under its own class name as the
 * string that identifies it.
 */
#include "audio/register.h"

#include "audio/sound_control.h"
#include "audio/sound_controller.h"
#include "audio/sound_manager.h"
#include "audio/sound_pref.h"

void RegisterSoundTypes() {
    engine::TypeRegistry::Register<SoundControl>("SoundControl");
    engine::TypeRegistry::Register<Sound_Manager>("Sound_Manager");
    engine::TypeRegistry::Register<Sound_Pref>("Sound_Pref");
    engine::TypeRegistry::Register<SoundController>("SoundController");
}
