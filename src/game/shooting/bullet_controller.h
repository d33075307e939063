#pragma once
// A physics-driven bullet: launched by a force on its next physics step with its follow
// camera on and the game slowed, it dispatches a hit straight to the breakable target.

#include "game/targets/targets_behaviour.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"

class BulletController : public engine::Component {
public:
    using GamePlayDelegate = engine::Event<bool>::Handler;

    // Nothing in the game subscribes to these.
    static inline engine::Event<bool> OnShootEvent;
    static inline engine::Event<bool> OnBulletMissEvent;

    engine::Ref<engine::GameObject> _bulletFollowCamera;  // the bullet's second child
    engine::Ref<engine::GameObject> bulletHole;          // bullet-hole decal template
    engine::Ref<engine::Rigidbody> rb;
    float bulletForce = 1000.0f;
    // Launch on the next physics step.
    bool firstTime = false;
    engine::Vector3 direction;
    engine::Vector3 hittedPoint;
    engine::Vector3 hittedNormal;
    TargetsBehaviour::TargetType typeOfTarget = TargetsBehaviour::TargetType::None;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerExit(engine::Component& other) override;

    void SetDirection(engine::Vector3 dir, engine::Vector3 hitPoint, engine::Vector3 normal);
    void StartBullet();
    void OnBulletHit(engine::GameObject* target);
    void OffBulletCamera();
    void DestroySelf();

    static void Reflect(engine::TypeBuilder<BulletController>& t);
};
