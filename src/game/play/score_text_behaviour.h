#pragma once
// The points badge that pops up after each hit: a picture (and a sound) per point value,
// hidden again two seconds later.

#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class ScoreTextBehaviour : public engine::Component {
public:
    // Sprite names of the badge for each point value.
    std::string score5, score6, score7, score8, score9, score10, score12, score15, score20;
    engine::Ref<engine::Image> imgGameScore;

    void OnEnable() override;
    void Init(int points);
    void DisableImage();
    void PlayCrowdSoundInvoke();

    static void Reflect(engine::TypeBuilder<ScoreTextBehaviour>& t);
};
