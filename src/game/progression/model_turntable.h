#pragma once
// Turns the gun page's stand about its upright axis, in real time, so a paused or slowed
// game still shows the model turning.

#include "platform/core/core.h"

class ModelTurntable : public engine::Component {
public:
    float degreesPerSecond = 30.0f;

    void Update() override;
    static void Reflect(engine::TypeBuilder<ModelTurntable>& t);
};
