#pragma once
// The walking first-person controller of the player rig. Here: what the gun rig touches; the
// walking comes with the rig extras.

#include "platform/core/core.h"

class playercontroller : public engine::Component {
public:
    float speed = 4.0f;
    float runspeed = 8.0f;
    // Breath-hold noise asked for by the gun rig; nothing reads it yet.
    float breathTarget = 0.0f;

    static void Reflect(engine::TypeBuilder<playercontroller>& t) {
        t.Field("speed", &playercontroller::speed).Field("runspeed", &playercontroller::runspeed);
    }
};
