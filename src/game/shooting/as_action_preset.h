#pragma once
// What the action camera does at each moment of a shot. The bullet calls Shoot when it is
// created, FirstDetected from its ballistic prediction and OnBulletDestroy when it ends; the
// other detection steps are there for scene bindings.

#include "game/shooting/as_action_camera.h"
#include "platform/core/core.h"

class AS_Bullet;
class AS_BulletHiter;

class AS_ActionPreset : public engine::Component {
public:
    engine::Ref<AS_ActionCamera> ActionCam;  // the scene's action camera

    ~AS_ActionPreset() override = default;
    void Start() override { Initialize(); }
    // Finds the scene's action camera; the camera's first frame runs it on every preset.
    void Initialize();

    virtual void Shoot(AS_Bullet* bullet) { (void)bullet; }
    virtual void FirstDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);
    virtual void FirstDetectedNew(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);
    virtual void FirstDetectedNew2(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);
    virtual void TargetDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);
    virtual void TargetHited(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point);
    virtual void OnBulletDestroy();

    static void Reflect(engine::TypeBuilder<AS_ActionPreset>&) {}

protected:
    // Marks the camera as having detected target and looks at the target's root.
    void MarkDetected(AS_BulletHiter* target);
};

// Rides one unit behind the bullet.
class AP_BulletFollowPreset : public AS_ActionPreset {
public:
    // The slow motion its close-target steps ask for; the bullet's slow-down probe sets 1.
    static inline float SlowEffectValue = 0.0f;
    bool ActionCamActive = false;
    engine::Vector3 Test, test1, Test2;

    // Its first frame does not look for the camera; the camera's first frame does that.
    void Start() override { ActionCamActive = false; }
    void Shoot(AS_Bullet* bullet) override;
    void FirstDetectedNew(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;
    void FirstDetectedNew2(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;
    void TargetDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;

    static void Reflect(engine::TypeBuilder<AP_BulletFollowPreset>&) {}

private:
    // Targets the zone from offset, for 20 s of action and slow motion.
    void CloseUp(AS_BulletHiter* target, engine::Vector3 offset, bool blend);
};

// On detection, moves beside and behind the bullet and slows the game to half speed for 10 s.
class AP_FastHit : public AS_ActionPreset {
public:
    void Shoot(AS_Bullet* bullet) override;
    void FirstDetected(AS_Bullet* bullet, AS_BulletHiter* target, engine::Vector3 point) override;
    static void Reflect(engine::TypeBuilder<AP_FastHit>&) {}

protected:
    virtual float SlowScale() const { return 0.5f; }
};

// As AP_FastHit.
class AP_HitSlowPreset : public AP_FastHit {
public:
    static void Reflect(engine::TypeBuilder<AP_HitSlowPreset>&) {}
};

// As AP_FastHit, slowing the game to a tenth.
class AP_SlowHitPreset : public AP_FastHit {
public:
    static void Reflect(engine::TypeBuilder<AP_SlowHitPreset>&) {}

protected:
    float SlowScale() const override { return 0.1f; }
};
