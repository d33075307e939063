#include "audio/register.h"

#include "audio/sound_control.h"
#include "audio/sound_manager.h"

void RegisterSoundTypes() {
    engine::TypeRegistry::Register<SoundControl>("SoundControl");
    engine::TypeRegistry::Register<Sound_Manager>("Sound_Manager");
}
