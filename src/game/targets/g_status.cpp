#include "game/targets/g_status.h"

#include "game/shooting/as_action_camera.h"
#include "game/targets/ragdoll_replace.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"

void gStatus::Start() {
    engine::PlayerPrefs::SetInt("ForSoundBultHitAnim", 0);
    AnimalisDead = false;
    ForTheIntroLevelAnimDead = false;
}

void gStatus::ApplyDamage(int damage, engine::Vector3 velosity, int) {
    if (hp <= 0) return;
    velositydamage = velosity;
    hp -= damage;
    if (hp > 0) return;
    for (engine::BoxCollider* box : GetComponentsInChildren<engine::BoxCollider>(true)) box->SetEnabled(false);
    ForTheIntroLevelAnimDead = true;
}

void gStatus::CopyTransformsRecurse(engine::Transform& src, engine::Transform& dst) {
    dst.SetPosition(src.Position());
    dst.SetRotation(src.Rotation());
    if (actioncam && actioncam->ObjectLookAtRoot.Get() == &gameObject() && ragdollReplace) {
        actioncam->ObjectLookAt = ragdollReplace->LootAtObject;
        if (auto* body = dst.gameObject().GetComponent<engine::Rigidbody>())
            body->AddForce(velositydamage, engine::ForceMode::Impulse);
    }
    for (int i = 0; i < dst.ChildCount(); ++i) {
        engine::Transform* child = dst.GetChild(i);
        for (int j = 0; j < src.ChildCount(); ++j) {
            engine::Transform* match = src.GetChild(j);
            if (match->gameObject().Name() != child->gameObject().Name()) continue;
            CopyTransformsRecurse(*match, *child);
            break;
        }
    }
}

void gStatus::Reflect(engine::TypeBuilder<gStatus>& t) {
    t.Field("hp", &gStatus::hp)
        .Field("velositydamage", &gStatus::velositydamage)
        .Field("AnimalisDead", &gStatus::AnimalisDead)
        .Field("actioncam", &gStatus::actioncam)
        .Field("ragdollReplace", &gStatus::ragdollReplace);
}
