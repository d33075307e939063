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

class tweening : public engine::Component {
public:
    static inline tweening* Tweening = nullptr;

    void ScaleTween(engine::GameObject* target);
    void Resetscale(engine::GameObject* target);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Its operations take an object, which no scene handler passes, so it lists none.
    static void Reflect(engine::TypeBuilder<tweening>&) {}
};

class popstween : public engine::Component {
public:
    void Start() override;
    static void Reflect(engine::TypeBuilder<popstween>&) {}
};

class congoTween : public engine::Component {
public:
    static inline congoTween* congo = nullptr;

    void Scalecongotween(engine::GameObject* target);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<congoTween>&) {}
};

class levelcleartween : public engine::Component {
public:
    void Animatereward();

    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<levelcleartween>& t);
};
