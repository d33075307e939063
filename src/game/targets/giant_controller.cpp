/*
 * Walks an animated figure along a closed or back-and-forth path and halts it for a while after a
 * hit. Start builds the world-space path once; from then on Update chooses between doing nothing,
 * standing for a hit and taking one Step. A hit arrives as the ishittedbybullet flag, which stops
 * the steps until the HitPause routine clears it, while OnAnimatorIK keeps the head on the player.
 * Progress is held as a leg (fromwaypoint, towaypoint) and a fraction of it, so the walk resumes
 * where it stopped.
 */
#include "game/targets/giant_controller.h"

#include <algorithm>

#include "game/play/level_manager.h"

using engine::Vector3;

namespace {

// Waypoints closer than this are one place: a leg between them has no length to walk.
constexpr float kSamePlace = 1e-4f;

}  // namespace

void GiantController::Awake() {
    anim.Reset(GetComponent<engine::Animator>());
    if (anim) anim->SetBool("Idle", true);
    audioSource.Reset(GetComponent<engine::AudioSource>());
}

void GiantController::Start() {
    ReadPath();
    // Without this object or a child under it, player is not set here, and OnAnimatorIK skips the
    // look-at when it is empty.
    if (engine::GameObject* kit = engine::GameObject::Find("KitControlls"))
        if (kit->transform.ChildCount() > 0) player.Reset(kit->transform.GetChild(0));
}

void GiantController::ReadPath() {
    localpos.clear();
    if (LevelManager* runtime = LevelManager::levelManager; runtime && runtime->currentLevelData)
        for (const auto& spot : runtime->currentLevelData->giantpos)
            if (spot) localpos.push_back(spot->Position());
    // Read before the giant is moved to globapos[0] below; the offsets count from where it stood,
    // so taking the origin later would shift the whole path.
    const Vector3 origin = transform().Position();
    globapos.clear();
    for (const Vector3& p : localpos) globapos.push_back(p + origin);

    const size_t n = globapos.size();
    canWalk_ = false;
    // The modulo also checks the closing leg from the last point to the first. One leg with length
    // is enough; with fewer than two points the loop never runs and the giant stays put.
    for (size_t i = 0; n >= 2 && i < n; ++i)
        if (Vector3::Distance(globapos[i], globapos[(i + 1) % n]) > kSamePlace) canWalk_ = true;
    fromwaypoint = 0;
    towaypoint = n >= 2 ? 1 : 0;
    percentreached = 0.0f;
    // Stand at the start of the path, so the first step does not jump across the range.
    if (canWalk_) {
        transform().SetPosition(globapos[0]);
        FaceLeg();
    }
}

void GiantController::Update() {
    if (!play) return;
    // Tested before canWalk_, so a giant without a path also reacts to a hit. While play is false
    // neither test is reached.
    if (ishittedbybullet) {
        SetWalking(false);
        BeginHitPause();
        return;
    }
    if (!canWalk_) {
        SetWalking(false);
        return;
    }
    Step(engine::Time::DeltaTime());
}

void GiantController::Step(float dt) {
    SetWalking(true);
    const int32_t n = static_cast<int32_t>(globapos.size());
    // Brings the index back into 0 to n - 1: after a full loop of 3 points it is 3 and becomes 0,
    // and -1 would become 2. FaceLeg indexes globapos with it, so this has to come first.
    fromwaypoint = ((fromwaypoint % n) + n) % n;
    towaypoint = (fromwaypoint + 1) % n;
    const Vector3 from = globapos[static_cast<size_t>(fromwaypoint)];
    const Vector3 to = globapos[static_cast<size_t>(towaypoint)];
    const float d = Vector3::Distance(from, to);
    // A leg with no length is done at once; the path has another leg, or it could not walk.
    percentreached = d > kSamePlace ? percentreached + speed * dt / d : 1.0f;
    percentreached = std::clamp(percentreached, 0.0f, 1.0f);
    FaceLeg();
    transform().SetPosition(Vector3::Lerp(from, to, percentreached));
    if (percentreached >= 1.0f) {
        percentreached = 0.0f;
        ++fromwaypoint;
        // With 3 points the legs are 0 to 1 and 1 to 2; then fromwaypoint is 2 and the list is
        // reversed. The new point 0 is where the giant already stands, so it turns back without a
        // jump.
        if (!cyclic && fromwaypoint >= n - 1) {
            fromwaypoint = 0;
            std::reverse(globapos.begin(), globapos.end());
        }
        towaypoint = (fromwaypoint + 1) % n;
        legFaced_ = false;
    }
}

void GiantController::FaceLeg() {
    const Vector3 a = globapos[static_cast<size_t>(fromwaypoint)];
    const Vector3 b = globapos[static_cast<size_t>(towaypoint)];
    // The height difference is dropped so the giant stays upright on a slope. A purely vertical
    // leg gives no direction and keeps the old rotation.
    const Vector3 flat{b.x - a.x, 0.0f, b.z - a.z};
    if (flat.SqrMagnitude() > kSamePlace * kSamePlace) transform().SetRotation(engine::Quaternion::LookRotation(flat));
    if (legFaced_) return;
    legFaced_ = true;
    if (towaypoint == 0) engine::Debug::Log("Giantleft");
    if (towaypoint == 1) engine::Debug::Log("GiantRight");
}

void GiantController::SetWalking(bool walking) {
    if (!anim) return;
    anim->SetBool("Idle", !walking);
    anim->SetBool("Walk", walking);
    // Runs every walking frame; playing the state that is already current leaves it running, so
    // the clip does not restart.
    if (walking) anim->Play("Walk");
}

void GiantController::OnAnimatorIK(int layerIndex) {
    (void)layerIndex;
    if (!ishittedbybullet) return;
    BeginHitPause();
    if (!anim || !player) return;
    // The animator resets the look-at weight to 0 before each pass, so it has to be set again
    // every time for the head to stay turned.
    anim->SetLookAtWeight(1.0f);
    anim->SetLookAtPosition(player->Position());
}

// One timer per pause: the pause ends two seconds after the hit was first seen, with or
// without an animator pass.
void GiantController::BeginHitPause() {
    if (!pause_.IsRunning()) pause_ = StartCoroutine(HitPause());
}

engine::Routine GiantController::HitPause() {
    co_await engine::WaitForSeconds{kHitPauseSeconds};
    // A hit that lands during the pause does not extend it: one at 1.5 s is cleared here at 2 s
    // with the first.
    ishittedbybullet = false;
}

void GiantController::OnHitByBullet() {
    if (headobj) headobj->transform.SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
}

void GiantController::Reflect(engine::TypeBuilder<GiantController>& t) {
    t.Field("speed", &GiantController::speed)
        .Field("cyclic", &GiantController::cyclic)
        .Field("play", &GiantController::play)
        .Field("headobj", &GiantController::headobj)
        .Method("OnHitByBullet", &GiantController::OnHitByBullet);
}
