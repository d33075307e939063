#pragma once
// The walking first-person controller of the player rig: axis input moves it along the
// camera's heading, a button runs, another jumps, footsteps play while it walks, and it is
// destroyed when its hit points run out. The engine has no character mover, so it carries a
// small one: it moves the object and stands it on the first collider below its feet.

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

class playercontroller : public engine::Component {
public:
    engine::Ref<engine::Transform> mycamera;
    // Holds the camera's heading; created on creation.
    engine::Ref<engine::Transform> reference;
    float jumpHeight = 2.0f;
    float jumpinterval = 1.5f;  // seconds
    float nextjump = 1.2f;
    float hitpoints = 100.0f;
    float stepinterval = 0.0f;
    float nextstep = 1.0f;
    float gravity = 20.0f;
    float rotatespeed = 4.0f;
    float speed = 4.0f;
    float runspeed = 8.0f;
    float dampTime = 2.0f;
    std::vector<std::string> footSounds;
    float moveAmount = 0.0f;
    float smoothSpeed = 2.0f;
    engine::Vector3 forward;
    engine::Vector3 moveDirection;
    engine::Vector3 right;
    // The object with the weapon animator.
    engine::Ref<engine::GameObject> weaponRoot;
    float movespeed = 0.0f;
    bool running = false;
    bool canrun = true;
    bool isenabled = true;
    engine::Ref<engine::AudioSource> myAudioSource;
    // Breath-hold noise asked for by the gun rig; nothing reads it.
    float breathTarget = 0.0f;

    // Distance from the object's origin down to its feet.
    float footOffset = 1.0f;

    void Awake() override;
    void FixedUpdate() override;

    void Damage(float damage) { hitpoints -= damage; }
    bool MoverEnabled() const { return moverEnabled_; }
    bool IsGrounded() const { return grounded_; }
    engine::Vector3 Velocity() const { return velocity_; }

    static void Reflect(engine::TypeBuilder<playercontroller>& t);

private:
    void Move(engine::Vector3 delta);

    bool moverEnabled_ = true;
    bool grounded_ = false;
    engine::Vector3 velocity_;
};
