/*
 * Takes an animal from a damaging hit to lying on the ground. ApplyDamage counts the health down
 * and, on the hit that uses it up, sets the death flags, turns off the colliders and the agent and
 * starts Fall, which tips the body over frame by frame. CopyTransformsRecurse stands apart from
 * that path but pushes the ragdoll with the velocity ApplyDamage stored, so the damage must come
 * first.
 */
#include "game/targets/g_status.h"

#include <algorithm>

#include "game/shooting/as_action_camera.h"
#include "game/targets/ragdoll_replace.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"

void gStatus::Start() {
    engine::PlayerPrefs::SetInt("ForSoundBultHitAnim", 0);
    AnimalisDead = false;
    ForTheIntroLevelAnimDead = false;
}

void gStatus::ApplyDamage(int damage, engine::Vector3 velosity, int) {
    // One death starts one Fall: with hp 100 and hits of 60, hp goes to 40, then to -20 and the
    // body falls, and a third hit returns here.
    if (hp <= 0) return;
    velositydamage = velosity;
    hp -= damage;
    if (hp > 0) return;
    for (engine::BoxCollider* box : GetComponentsInChildren<engine::BoxCollider>(true)) box->SetEnabled(false);
    ForTheIntroLevelAnimDead = true;
    // Down means down: the animal stops moving and falls on its side instead of standing frozen.
    AnimalisDead = true;
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    StartCoroutine(Fall());
}

engine::Routine gStatus::Fall() {
    engine::Transform& t = transform();
    const engine::Quaternion standing = t.Rotation();
    const engine::Vector3 at = t.Position();
    // Over its long axis (local x), lifted so the body lies on the ground rather than in it.
    const engine::Vector3 axis = t.Right();
    float elapsed = 0.0f;
    while (elapsed < kFallSeconds) {
        co_await engine::NextFrame{};
        elapsed = std::min(elapsed + engine::Time::DeltaTime(), kFallSeconds);
        // At 0.3 s k is 0.5 and eased 0.25, a tilt of 22.5 degrees and a lift of 0.055. Both build
        // on the starting pose, so nothing accumulates, and the clamp makes the last frame exactly
        // 90 degrees.
        float k = elapsed / kFallSeconds;
        float eased = k * k;  // gathers speed as it goes over
        t.SetRotation(engine::Quaternion::AngleAxis(90.0f * eased, axis) * standing);
        t.SetPosition(at + engine::Vector3::Up() * (kLyingLift * eased));
    }
}

void gStatus::CopyTransformsRecurse(engine::Transform& src, engine::Transform& dst) {
    dst.SetPosition(src.Position());
    dst.SetRotation(src.Rotation());
    // The camera switch and the push both depend on the bullet camera following this very animal.
    if (actioncam && actioncam->ObjectLookAtRoot.Get() == &gameObject() && ragdollReplace) {
        actioncam->ObjectLookAt = ragdollReplace->LootAtObject;
        if (auto* body = dst.gameObject().GetComponent<engine::Rigidbody>())
            body->AddForce(velositydamage, engine::ForceMode::Impulse);
    }
    // Children come after their parent, whose later move would drag them out of place. A ragdoll
    // child with no namesake is skipped together with its subtree.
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
