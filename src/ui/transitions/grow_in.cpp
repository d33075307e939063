#include "ui/transitions/grow_in.h"

#include "platform/tween/tween.h"

using engine::GameObject;
using engine::Tween;
using engine::Vector3;

namespace {
constexpr float kGrowTime = 1.0f;
constexpr float kGrowDelay = 0.1f;
constexpr float kCongoDelay = 0.4f;
}  // namespace

Vector3 RestScale::Of(GameObject& target) {
    if (auto* rest = target.GetComponent<RestScale>()) return rest->scale;
    Vector3 scale = target.transform.LocalScale();
    target.AddComponent<RestScale>()->scale = scale;
    return scale;
}

void GrowIn(GameObject& target, float delay, float seconds) {
    Vector3 rest = RestScale::Of(target);
    target.transform.SetLocalScale(rest);
    Tween::ScaleFrom(target, Vector3::Zero(), {.time = seconds, .delay = delay});
}

void ShrinkOut(GameObject& target) {
    RestScale::Of(target);
    Tween::ScaleTo(target, Vector3::Zero(), {.time = kGrowTime, .delay = kGrowDelay});
}

// ---------------------------------------------------------------- tweening

void tweening::Awake() {
    if (!Tweening) Tweening = this;
}

void tweening::OnDestroy() {
    if (Tweening == this) Tweening = nullptr;
}

void tweening::Start() { GrowIn(gameObject(), kGrowDelay); }

void tweening::ScaleTween(GameObject* target) {
    if (target) GrowIn(*target, kGrowDelay);
}

void tweening::Resetscale(GameObject* target) {
    if (target) ShrinkOut(*target);
}

// ---------------------------------------------------------------- popstween

void popstween::Start() { GrowIn(gameObject(), kGrowDelay); }

// ---------------------------------------------------------------- congoTween

void congoTween::Awake() {
    if (!congo) congo = this;
}

void congoTween::OnDestroy() {
    if (congo == this) congo = nullptr;
}

void congoTween::Start() { GrowIn(gameObject(), kCongoDelay); }

void congoTween::Scalecongotween(GameObject* target) {
    if (target) GrowIn(*target, kCongoDelay);
}

// ---------------------------------------------------------------- levelcleartween

void levelcleartween::OnEnable() { Animatereward(); }

void levelcleartween::Animatereward() { GrowIn(gameObject(), kGrowDelay); }

void levelcleartween::Reflect(engine::TypeBuilder<levelcleartween>& t) {
    t.Method("Animatereward", &levelcleartween::Animatereward);
}
