#pragma once
// The bullet object the gun creates. It decides the outcome of a shot with one ray at launch,
// flies, and calls the hit zone it reaches; that work comes with the bullet flight.

#include "platform/core/core.h"

class AS_Bullet : public engine::Component {
public:
    float ForceShoot = 1500.0f;
    float FirstRaylength = 20.0f;
    float DetectorLength = 2000.0f;

    static void Reflect(engine::TypeBuilder<AS_Bullet>& t) {
        t.Field("ForceShoot", &AS_Bullet::ForceShoot)
            .Field("FirstRaylength", &AS_Bullet::FirstRaylength)
            .Field("DetectorLength", &AS_Bullet::DetectorLength);
    }
};
