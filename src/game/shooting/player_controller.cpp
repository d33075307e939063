/*
 * Moves the player once per fixed step and drives the footsteps, weapon animator and hit point
 * check from the same pass. FixedUpdate turns the axis input into a direction along the camera's
 * yaw, builds moveDirection from it, and hands that times the delta time to Move, which sets the
 * position, grounded_ and velocity_. Because Move runs last, the animator, jump and footstep
 * decisions use the ground state and velocity of the step before.
 */
#include "game/shooting/player_controller.h"

#include <cmath>

#include "platform/anim/anim.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

using engine::Input;
using engine::Time;
using engine::Vector3;

void playercontroller::Awake() {
    engine::GameObject* heading = engine::GameObject::Create("reference", &transform());
    reference.Reset(&heading->transform);
    myAudioSource.Reset(GetComponent<engine::AudioSource>());
}

void playercontroller::Move(Vector3 delta) {
    Vector3 from = transform().Position();
    Vector3 to = from + Vector3{delta.x, 0.0f, delta.z};
    grounded_ = false;
    float drop = delta.y < 0.0f ? -delta.y : 0.0f;
    engine::RaycastHit hit;
    // The ray starts at the destination's x and z but at the current height, so ground a little
    // higher than the feet lifts the object: with footOffset 1, origin at 1.0 and ground at 0.3,
    // it ends at 1.3. Adding drop lengthens the ray by this step's fall, so a fast fall can't skip
    // past the ground. The delta.y test lets a jump leave the ground the ray still reaches.
    if (engine::Physics::Raycast(to, Vector3::Down(), hit, footOffset + drop) && delta.y <= 0.0f) {
        to.y = hit.point.y + footOffset;
        grounded_ = true;
    } else {
        to.y += delta.y;
    }
    transform().SetPosition(to);
    float dt = Time::DeltaTime();
    velocity_ = dt > 0.0f ? (to - from) / dt : Vector3::Zero();
}

void playercontroller::FixedUpdate() {
    if (reference) {
        float yaw = mycamera ? mycamera->EulerAngles().y : 0.0f;
        reference->SetEulerAngles({0.0f, yaw, 0.0f});
        forward = reference->Forward();
    }
    // A quarter turn of forward about the vertical: {0, 0, 1} gives {1, 0, 0}.
    right = {forward.z, 0.0f, -forward.x};
    Vector3 move = right * Input::GetAxisRaw("Horizontal") + forward * Input::GetAxisRaw("Vertical");

    if (hitpoints <= 0.0f) Destroy(&gameObject());
    if (!isenabled) {
        // While disabled, Move is skipped, so velocity_ and grounded_ keep their last values.
        moverEnabled_ = false;
        return;
    }
    moverEnabled_ = true;

    float horizontal = std::sqrt(velocity_.x * velocity_.x + velocity_.z * velocity_.z);
    engine::Animator* weapon = weaponRoot ? weaponRoot->GetComponent<engine::Animator>() : nullptr;
    if (weapon && weapon->HasParameter("grounded")) weapon->SetBool("grounded", grounded_);
    // Three units per footstep: 4 units a second gives 0.75 s. Standing still divides by zero, but
    // the value is used only past the 0.5 speed test below.
    stepinterval = 3.0f / horizontal;
    if (weapon && weapon->HasParameter("speed")) weapon->SetFloat("speed", horizontal, dampTime, 0.2f);

    float now = Time::GameTime();
    if (grounded_) {
        bool jumped = Input::GetButton("Jump") && now > nextjump;
        if (jumped) {
            moveDirection.y = jumpHeight;
            nextjump = now + jumpinterval;
        }
        if (weapon && weapon->HasParameter("jump")) weapon->SetBool("jump", jumped);
        bool silent = !myAudioSource || !myAudioSource->IsPlaying();
        if (horizontal >= 0.5f && silent && now > nextstep && !footSounds.empty() && myAudioSource) {
            nextstep = now + stepinterval;
            myAudioSource->pitch = engine::Random::Value() * 0.1f + 0.98f;
            myAudioSource->PlayOneShot(
                footSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(footSounds.size())))]);
        }
    } else {
        moveDirection.y -= gravity * Time::DeltaTime();
        // Pushing nextjump forward on every airborne step makes the wait count from landing, not
        // from take-off.
        nextjump = now + jumpinterval;
    }

    running = Input::GetButton("Fire2") && canrun;
    float pace = running ? runspeed : speed;
    moveDirection.x = move.x * pace;
    moveDirection.z = move.z * pace;
    if (moverEnabled_) Move(moveDirection * Time::DeltaTime());
}

void playercontroller::Reflect(engine::TypeBuilder<playercontroller>& t) {
    t.Field("mycamera", &playercontroller::mycamera)
        .Field("jumpHeight", &playercontroller::jumpHeight)
        .Field("jumpinterval", &playercontroller::jumpinterval)
        .Field("nextjump", &playercontroller::nextjump)
        .Field("hitpoints", &playercontroller::hitpoints)
        .Field("nextstep", &playercontroller::nextstep)
        .Field("gravity", &playercontroller::gravity)
        .Field("rotatespeed", &playercontroller::rotatespeed)
        .Field("speed", &playercontroller::speed)
        .Field("runspeed", &playercontroller::runspeed)
        .Field("dampTime", &playercontroller::dampTime)
        .Field("footSounds", &playercontroller::footSounds)
        .Field("smoothSpeed", &playercontroller::smoothSpeed)
        .Field("weaponRoot", &playercontroller::weaponRoot)
        .Field("canrun", &playercontroller::canrun)
        .Field("isenabled", &playercontroller::isenabled)
        .Field("footOffset", &playercontroller::footOffset)
        .Method("Damage", &playercontroller::Damage);
}
