/*
 * Translates the moments of a shot into settings on the action camera: what it follows, where it
 * stands and how slow the game runs. The base class sets the detected and hit flags and the
 * target's root; the subclasses place the camera and then call the base for the marking. The hit
 * flag decides at the bullet's end whether the view is dropped at once or left to run out its
 * time. Without a camera these steps change nothing.
 */
#include "game/shooting/as_action_preset.h"

#include "game/shooting/as_bullet.h"
#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/hit_zones.h"

using engine::Vector3;

void AS_ActionPreset::Initialize() { ActionCam.Reset(gameObject().GetEngine().FindObjectOfType<AS_ActionCamera>()); }

void AS_ActionPreset::MarkDetected(AS_BulletHiter* target) {
    if (!ActionCam) return;
    ActionCam->Detected = true;
    // Without a target the earlier root stays, whereas TargetHited clears it.
    if (target) ActionCam->ObjectLookAtRoot.Reset(ZoneRoot(*target));
}

void AS_ActionPreset::FirstDetected(AS_Bullet*, AS_BulletHiter* target, Vector3) { MarkDetected(target); }
void AS_ActionPreset::FirstDetectedNew(AS_Bullet*, AS_BulletHiter* target, Vector3) { MarkDetected(target); }
void AS_ActionPreset::FirstDetectedNew2(AS_Bullet*, AS_BulletHiter* target, Vector3) { MarkDetected(target); }
void AS_ActionPreset::TargetDetected(AS_Bullet*, AS_BulletHiter* target, Vector3) { MarkDetected(target); }

void AS_ActionPreset::TargetHited(AS_Bullet*, AS_BulletHiter* target, Vector3 point) {
    if (!ActionCam) return;
    ActionCam->HitTarget = true;
    ActionCam->ObjectLookAtRoot.Reset(target ? ZoneRoot(*target) : nullptr);
    ActionCam->PositionHit = point;
}

void AS_ActionPreset::OnBulletDestroy() {
    // After a hit the view is kept, and the camera's own real-time durations end it.
    if (!ActionCam || ActionCam->HitTarget) return;
    ActionCam->ClearTarget();
    // Sets the target only, so the game eases back to full speed over several frames.
    ActionCam->timeScaleTarget = 1.0f;
}

void AP_BulletFollowPreset::Shoot(AS_Bullet* bullet) {
    if (!ActionCam || !bullet) return;
    AS_ActionCamera& cam = *ActionCam;
    cam.InAction = false;
    // Both objects come before SetPosition, which derives the offset from the looked-at one. A
    // bullet at (0,0,5) facing (0,0,1) puts the camera at (0,0,4) with offset (0,0,-1); the offset
    // is in world axes and does not turn with the bullet.
    cam.ObjectLookAt.Reset(&bullet->gameObject());
    cam.ObjectFollowing.Reset(&bullet->gameObject());
    engine::Transform& b = bullet->transform();
    cam.SetPosition(b.Position() - b.Forward(), false);
}

void AP_BulletFollowPreset::CloseUp(AS_BulletHiter* target, Vector3 offset, bool blend) {
    if (!ActionCam || !target) return;
    AS_ActionCamera& cam = *ActionCam;
    cam.ObjectLookAt.Reset(&target->gameObject());
    cam.ObjectFollowing.Reset(&target->gameObject());
    cam.Follow = true;
    cam.SetPosition(target->transform().Position() + offset, blend);
    cam.ActionBullet(20.0f);
    // SlowEffectValue starts at 0, which Slowmotion raises to its minimum of 0.05. The scale jumps
    // there without easing.
    cam.SlowmotionNow(SlowEffectValue, 20.0f);
}

void AP_BulletFollowPreset::FirstDetectedNew(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    Vector3 right = bullet ? bullet->transform().Right() : transform().Right();
    // Each axis is scaled on its own: a right vector of (1,0,0) gives the offset (-0.5,0,0), and
    // (0,0,1) gives (0,0,-0.1).
    CloseUp(target, {-0.5f * right.x, -right.y, -0.1f * right.z}, false);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::FirstDetectedNew2(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    Vector3 right = bullet ? bullet->transform().Right() : transform().Right();
    // Blends, so the camera glides from where it stands instead of cutting to the new side.
    CloseUp(target, {-0.1f * right.x, right.y, 0.4f * right.z}, true);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    if (ActionCam) {
        AS_ActionCamera& cam = *ActionCam;
        // ObjectFollowing is kept, so the camera still holds its offset from that object after the
        // look-at object is gone.
        cam.ObjectLookAt.Reset();
        cam.ActionBullet(10.0f);
        cam.SlowmotionNow(0.1f, 10.0f);
        cam.Follow = false;
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::Shoot(AS_Bullet*) {
    if (!ActionCam) return;
    ActionCam->InAction = false;
    ActionCam->Follow = false;
}

void AP_FastHit::FirstDetected(AS_Bullet* bullet, AS_BulletHiter* target, Vector3 point) {
    // An action already under way keeps its view; the target is marked either way.
    if (ActionCam && !ActionCam->InAction && bullet) {
        AS_ActionCamera& cam = *ActionCam;
        cam.Follow = true;
        engine::Transform& b = bullet->transform();
        // A bullet at the origin facing (0,0,1) with right (1,0,0) puts the camera at (1,0,-2).
        cam.SetPosition(b.Position() + b.Right() - 2.0f * b.Forward(), false);
        cam.Slowmotion(SlowScale(), 10.0f);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}
