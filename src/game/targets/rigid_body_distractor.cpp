/*
 * Pushes a rigid body for a short time, hands it over to gravity and destroys its object soon
 * after, all driven from Update.
 */
#include "game/targets/rigid_body_distractor.h"

void RigidBodyDistractor::Start() { _rb.Reset(GetComponent<engine::Rigidbody>()); }

void RigidBodyDistractor::Update() {
    // The first removal scheduled comes due first, so one pending call gives the same end.
    if (!IsInvoking("DestroySelf")) Invoke("DestroySelf", 2.0f);
    if (_giveForce) {
        counter += engine::Time::DeltaTime();
        if (_rb) {
            _rb->AddForce(vect_force, force_mode);
            _rb->isKinematic = false;
        }
    }
    // The counter is not reset, so raising _giveForce again later gives a single frame of push
    // before this test clears it.
    if (counter >= 0.5f) {
        if (_rb) _rb->useGravity = true;
        _giveForce = false;
    }
}

void RigidBodyDistractor::DestroySelf() { Destroy(&gameObject()); }

void RigidBodyDistractor::Reflect(engine::TypeBuilder<RigidBodyDistractor>& t) {
    t.Field("_giveForce", &RigidBodyDistractor::_giveForce)
        .Field("vect_force", &RigidBodyDistractor::vect_force)
        .Field("force_mode", &RigidBodyDistractor::force_mode)
        .Method("DestroySelf", &RigidBodyDistractor::DestroySelf);
}
