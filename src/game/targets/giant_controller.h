#pragma once
// The giant that patrols some levels. The level runtime shows or hides its object; the walk
// comes with the giant's own work.

#include "platform/core/core.h"

class GiantController : public engine::Component {
public:
    float speed = 3.0f;
    bool play = false;
    bool cyclic = true;
    bool ishittedbybullet = false;

    static void Reflect(engine::TypeBuilder<GiantController>& t) {
        t.Field("speed", &GiantController::speed).Field("cyclic", &GiantController::cyclic);
    }
};
