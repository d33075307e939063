/*
 * Tweens an object's scale up from nothing or down to it, both ways going through RestScale::Of
 * first so that the full size is on record before a tween changes it.
 */
#include "ui/transitions/grow_in.h"

#include "platform/tween/tween.h"

using engine::GameObject;
using engine::Tween;
using engine::Vector3;

namespace {
constexpr float kShrinkTime = 1.0f;
constexpr float kShrinkDelay = 0.1f;
constexpr float kRewardDelay = 0.1f;
}  // namespace

Vector3 RestScale::Of(GameObject& target) {
    if (auto* rest = target.GetComponent<RestScale>()) return rest->scale;
    Vector3 scale = target.transform.LocalScale();
    target.AddComponent<RestScale>()->scale = scale;
    return scale;
}

void GrowIn(GameObject& target, float delay, float seconds) {
    Vector3 rest = RestScale::Of(target);
    // A replay can arrive with the scale half grown, say 0.4 of a rest of 1; ScaleFrom ends at the
    // scale it finds, so the rest is put back first.
    target.transform.SetLocalScale(rest);
    Tween::ScaleFrom(target, Vector3::Zero(), {.time = seconds, .delay = delay});
}

void ShrinkOut(GameObject& target) {
    RestScale::Of(target);
    Tween::ScaleTo(target, Vector3::Zero(), {.time = kShrinkTime, .delay = kShrinkDelay});
}

void levelcleartween::OnEnable() { Animatereward(); }

void levelcleartween::Animatereward() { GrowIn(gameObject(), kRewardDelay); }

void levelcleartween::Reflect(engine::TypeBuilder<levelcleartween>& t) {
    t.Method("Animatereward", &levelcleartween::Animatereward);
}
