/*
 * Turns a bullet's contact with a zone into points and a notification. OnHit finds the
 * TargetsBehaviour on the object that was struck, stores its score in the shared localScore and
 * then raises the static event, so a handler that reads the score sees the new value.
 */
#include "game/shooting/as_bullet_hiter.h"

#include "game/play/m_game_manager.h"
#include "game/targets/enemy.h"
#include "game/targets/targets_behaviour.h"

using engine::Debug;

void AS_BulletHiter::Awake() {
    TheBulletIsGoingToHitTheAnimal = false;
    TheBulletHitTheAnimal = false;
    HeadShotHit = false;
    BodyShotHit = false;
}

void AS_BulletHiter::Start() {
    // The owner is settled first because the Enemy is looked up on it. References that are already
    // set are kept.
    if (!RootObject)
        if (engine::Transform* parent = transform().Parent()) RootObject.Reset(&parent->gameObject());
    if (!enemyinst && RootObject) enemyinst.Reset(RootObject->GetComponent<Enemy>());
}

void AS_BulletHiter::OnHit(const engine::RaycastHit& hit, AS_Bullet*) {
    engine::GameObject* hitObject = hit.gameObject();
    Debug::Log("HItted to:" + (hitObject ? hitObject->Name() : std::string()));
    TargetsBehaviour* target = hitObject ? hitObject->GetComponent<TargetsBehaviour>() : nullptr;
    if (!target) {
        Debug::LogError("AS_BulletHiter: '" + (hitObject ? hitObject->Path() : std::string("nothing")) +
                        "' has no TargetsBehaviour; the hit scores nothing");
        return;
    }
    mGameManager::localScore = target->scoreOnThisObject;

    // The effect is hung under the zone's parent, so it moves with the board it marks.
    if (target->targetType == TargetsBehaviour::TargetType::BreakableWoodSingle && ParticleHit) {
        engine::Transform* parent = transform().Parent();
        engine::GameObject::Instantiate(*ParticleHit, hit.point, engine::Quaternion::AngleAxis(-90.0f, engine::Vector3::Forward()),
                                        parent);
    }

    if (OnShootEvent.Count() > 0) {
        OnShootEvent.Raise(true);
        Debug::Log("YES");
    }
}
