#pragma once
// A broken piece of a target: pushed away for half a second, then left to fall, and removed
// two seconds after it first shows.

#include "platform/core/core.h"
#include "platform/physics/physics.h"

class RigidBodyDistractor : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> _rb;  // fetched on the first frame
    bool _giveForce = false;
    engine::Vector3 vect_force;
    engine::ForceMode force_mode = engine::ForceMode::Impulse;
    float counter = 0.0f;  // seconds the push has been applied

    void Start() override;
    void Update() override;
    void DestroySelf();

    static void Reflect(engine::TypeBuilder<RigidBodyDistractor>& t);
};
