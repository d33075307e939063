#pragma once
// The health of a target or an animal. A hit zone applies damage through it; at zero health
// every box collider of the object is switched off so it can no longer be hit, and it falls
// on its side. It also hands the animal's pose over to a ragdoll.

#include "platform/core/core.h"

class AS_ActionCamera;
class RagdollReplace;

class gStatus : public engine::Component {
public:
    int32_t hp = 100;
    // The push of the last damaging hit: bullet direction times its hit force.
    engine::Vector3 velositydamage;
    // Read by Enemy to stop all movement; set when the health runs out.
    bool AnimalisDead = false;
    engine::Ref<AS_ActionCamera> actioncam;
    engine::Ref<RagdollReplace> ragdollReplace;
    // Set when any animal's health reaches zero; cleared on each animal's first frame.
    static inline bool ForTheIntroLevelAnimDead = false;

    void Start() override;

    // deadIndex is the death pose (0 to 2); the damage ignores it.
    void ApplyDamage(int damage, engine::Vector3 velosity, int deadIndex);
    void ApplyDamage(int damage, engine::Vector3 velosity) {
        (void)damage;
        (void)velosity;
    }
    void Dead(int index) { (void)index; }

    // Copies the pose of src (a node of the live animal) onto dst (the matching node of a
    // ragdoll), down the hierarchy by child name; points the bullet camera at the ragdoll and
    // pushes each ragdoll body with the last hit.
    void CopyTransformsRecurse(engine::Transform& src, engine::Transform& dst);

    static void Reflect(engine::TypeBuilder<gStatus>& t);

    static constexpr float kFallSeconds = 0.6f;
    static constexpr float kLyingLift = 0.22f;

private:
    engine::Routine Fall();
};
