/*
 * Launches a bullet as a rigid body and hands its hit to the target's own reaction. SetDirection
 * and StartBullet merely arm firstTime; the next FixedUpdate clears it and pushes once.
 * OffBulletCamera ends the slow motion and the follow view. OnBulletHit uses the point and normal
 * stored by SetDirection, so for wooden targets SetDirection has to come first.
 */
#include "game/shooting/bullet_controller.h"

using TargetType = TargetsBehaviour::TargetType;

void BulletController::OnEnable() {
    // Index 1 exists only with two or more children; with fewer, the bullet flies without a follow
    // view.
    if (transform().ChildCount() > 1) _bulletFollowCamera.Reset(&transform().GetChild(1)->gameObject());
}

void BulletController::Start() { rb.Reset(GetComponent<engine::Rigidbody>()); }

void BulletController::FixedUpdate() {
    if (!firstTime) return;
    firstTime = false;
    // The direction is not normalised here, so its length scales the push: at the default force,
    // length 1 gives 1000 and length 2 gives 2000.
    if (rb) rb->AddForce(direction * bulletForce);
    if (_bulletFollowCamera) _bulletFollowCamera->SetActive(true);
    engine::Time::SetTimeScale(0.4f);
}

void BulletController::OnTriggerExit(engine::Component&) { OffBulletCamera(); }

void BulletController::SetDirection(engine::Vector3 dir, engine::Vector3 hitPoint, engine::Vector3 normal) {
    direction = dir;
    hittedPoint = hitPoint;
    hittedNormal = normal;
    firstTime = true;
    // The string must match the name registered in Reflect.
    Invoke("DestroySelf", 20.0f);
}

void BulletController::StartBullet() { firstTime = true; }

void BulletController::OnBulletHit(engine::GameObject* target) {
    // No target at all counts as a miss. An object without TargetsBehaviour raises neither event.
    if (!target) {
        OnBulletMissEvent.Raise(true);
        return;
    }
    TargetsBehaviour* hit = target->GetComponent<TargetsBehaviour>();
    if (!hit) return;
    typeOfTarget = hit->targetType;
    switch (typeOfTarget) {
        case TargetType::BreakableBottle:
            // This kind passes its first child, or null when it has none, while the animated
            // bottle below passes the target itself.
            hit->OnBulletchampagneBottleHit(target->transform.ChildCount() > 0 ? &target->transform.GetChild(0)->gameObject()
                                                                               : nullptr);
            OnShootEvent.Raise(false);
            break;
        case TargetType::breakableAnimatedBottle:
            hit->OnBulletchampagneBottleHit(target);
            OnShootEvent.Raise(false);
            break;
        case TargetType::Bottle:
            hit->OnBulletBottleHit();
            OnShootEvent.Raise(false);
            break;
        case TargetType::WoodTarget:
        case TargetType::BreakableWoodtarget:
        case TargetType::BreakableWoodSingle:
        case TargetType::FLOWERPOTS:
            hit->OnWoodenTarget(hittedPoint, hittedNormal, bulletHole.Get());
            OnShootEvent.Raise(true);
            break;
        default:
            break;
    }
}

void BulletController::OffBulletCamera() {
    engine::Time::SetTimeScale(1.0f);
    if (_bulletFollowCamera) _bulletFollowCamera->SetActive(false);
    engine::Debug::Log("OFF BULLET CAMERA:" + gameObject().Name());
}

void BulletController::DestroySelf() { Destroy(&gameObject()); }

void BulletController::Reflect(engine::TypeBuilder<BulletController>& t) {
    t.Field("bulletHole", &BulletController::bulletHole)
        .Field("bulletForce", &BulletController::bulletForce)
        .Method("StartBullet", &BulletController::StartBullet)
        .Method("OffBulletCamera", &BulletController::OffBulletCamera)
        .Method("DestroySelf", &BulletController::DestroySelf);
}
