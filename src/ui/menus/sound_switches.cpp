#include "ui/menus/sound_switches.h"

#include <algorithm>

#include "audio/sound_control.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;

namespace {
// The game's sound component's jingles-and-result-music and page-music sources.
constexpr size_t kJingles = 1, kPageMusic = 2;
}  // namespace

bool SoundSwitches::IsMusic(engine::AudioSource* source) const {
    if (SoundControl* game = SoundControl::_instance)
        if (source == game->Source(kJingles) || source == game->Source(kPageMusic)) return true;
    return std::any_of(musicSources.begin(), musicSources.end(), [source](const auto& m) { return m.Get() == source; });
}

void SoundSwitches::Update() {
    const bool musicOff = PlayerPrefs::GetInt(musicKey, 1) == 0;
    const bool effectsOff = PlayerPrefs::GetInt(effectsKey, 1) == 0;
    // Sources of a level arrive with its scene, so the whole game is looked at each frame.
    for (engine::AudioSource* s : gameObject().GetEngine().FindObjectsOfType<engine::AudioSource>(true))
        s->mute = IsMusic(s) ? musicOff : effectsOff;
}

void SoundSwitches::Reflect(engine::TypeBuilder<SoundSwitches>& t) {
    t.Field("musicKey", &SoundSwitches::musicKey)
        .Field("effectsKey", &SoundSwitches::effectsKey)
        .Field("musicSources", &SoundSwitches::musicSources);
}
