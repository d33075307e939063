#pragma once
// What the settings page's music and effects switches do to the sound: every frame the music
// (the game sound component's jingles and page music, and `musicSources`) is muted while the
// music key reads 0, and every other source in the game (menus, levels) while the effects key
// reads 0. A key never written counts as on. The master toggle
// (`Sound_Pref`) stays above both.

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

class SoundSwitches : public engine::Component {
public:
    std::string musicKey = "MusicBool";
    std::string effectsKey = "SoundBool";
    std::vector<engine::Ref<engine::AudioSource>> musicSources;

    void Update() override;
    static void Reflect(engine::TypeBuilder<SoundSwitches>& t);

private:
    bool IsMusic(engine::AudioSource* source) const;
};
