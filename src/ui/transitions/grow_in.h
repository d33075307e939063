#pragma once
// Single objects that grow in from nothing to their own scale: on their first frame
// (`tweening`, `popstween`, `congoTween`) or on every enable (`levelcleartween`).

#include "platform/core/core.h"

// The scale an object grows back to: the one it had when a grow-in or a shrink first touched
// it, so a grow-in after a shrink to nothing does not grow from 0 to 0.
class RestScale final : public engine::Component {
public:
    engine::Vector3 scale = engine::Vector3::One();
    static engine::Vector3 Of(engine::GameObject& target);
};

// Grows target from scale 0 to its rest scale over `seconds` after `delay`; played again
// mid-way it starts over rather than resting smaller.
void GrowIn(engine::GameObject& target, float delay, float seconds = 1.0f);
// Shrinks target to scale 0 over a second after a tenth of one.
void ShrinkOut(engine::GameObject& target);

// Grows its own object in on its first frame, after `DelayTenths` tenths of a second, and
// grows others the same way on request; the first of its kind is kept in `first`.
template <class Self, int DelayTenths>
class GrowInOnStart : public engine::Component {
public:
    static inline Self* first = nullptr;
    static constexpr float kDelay = DelayTenths / 10.0f;

    void GrowInOther(engine::GameObject* target) {
        if (target) GrowIn(*target, kDelay);
    }

    void Awake() override {
        if (!first) first = static_cast<Self*>(this);
    }
    void Start() override { GrowIn(gameObject(), kDelay); }
    void OnDestroy() override {
        if (first == this) first = nullptr;
    }
};

class tweening : public GrowInOnStart<tweening, 1> {
public:
    static inline tweening*& Tweening = first;

    void ScaleTween(engine::GameObject* target) { GrowInOther(target); }
    void Resetscale(engine::GameObject* target) {
        if (target) ShrinkOut(*target);
    }
    // Its operations take an object, which no scene handler passes, so it lists none.
    static void Reflect(engine::TypeBuilder<tweening>&) {}
};

class popstween : public GrowInOnStart<popstween, 1> {
public:
    static void Reflect(engine::TypeBuilder<popstween>&) {}
};

class congoTween : public GrowInOnStart<congoTween, 4> {
public:
    static inline congoTween*& congo = first;

    void Scalecongotween(engine::GameObject* target) { GrowInOther(target); }
    static void Reflect(engine::TypeBuilder<congoTween>&) {}
};

class levelcleartween : public engine::Component {
public:
    void Animatereward();

    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<levelcleartween>& t);
};
