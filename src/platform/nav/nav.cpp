/*
 * Walks agents in straight lines, without searching for a way around obstacles. Agents join the
 * Navigation module in OnEnable and leave it in OnDisable; each frame the module calls Advance,
 * which turns the stored destination into a speed, a step and a rotation. currentSpeed_ carries
 * acceleration from frame to frame, while velocity_ just reports the last step. Arriving does not
 * clear the path: hasPath_ stays set until ResetPath.
 */
#include "platform/nav/nav.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {
namespace {
// Closer than this to the stopping point counts as arrived.
constexpr float kArrived = 1e-4f;

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

// Keeps the current speed, so an agent given a new target while walking changes direction without
// slowing first.
bool NavMeshAgent::SetDestination(Vector3 target) {
    destination_ = target;
    hasPath_ = true;
    return true;
}

Vector3 NavMeshAgent::destination() const { return hasPath_ ? destination_ : transform().Position(); }

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    currentSpeed_ = 0.0f;
    velocity_ = Vector3::Zero();
}

// Measured to the destination itself: an agent that halted with a stoppingDistance of 2 still
// reads about 2.
float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? Flat(destination_ - transform().Position()).Magnitude() : 0.0f;
}

// The destination survives, so an agent with a path walks on from the new place, starting from
// rest.
void NavMeshAgent::Warp(Vector3 position) {
    transform().SetPosition(position);
    currentSpeed_ = 0.0f;
    velocity_ = Vector3::Zero();
}

void NavMeshAgent::OnEnable() { gameObject().GetEngine().GetOrAddModule<Navigation>().Add(*this); }

void NavMeshAgent::OnDisable() {
    // Uses GetModule so that disabling an agent does not create the module.
    if (auto* nav = gameObject().GetEngine().GetModule<Navigation>()) nav->Remove(*this);
    currentSpeed_ = 0.0f;
    velocity_ = Vector3::Zero();
}

void NavMeshAgent::Advance(float dt) {
    if (dt <= 0.0f) return;
    if (!hasPath_) {
        currentSpeed_ = 0.0f;
        velocity_ = Vector3::Zero();
        return;
    }
    Transform& t = transform();
    Vector3 pos = t.Position();
    Vector3 to = Flat(destination_ - pos);
    float dist = to.Magnitude();
    float remaining = dist - stoppingDistance;
    // Also covers an agent already inside stoppingDistance, where remaining is negative. With a
    // stoppingDistance of 0 or more, returning here keeps dist above zero for the division below.
    if (remaining <= kArrived) {
        currentSpeed_ = 0.0f;
        velocity_ = Vector3::Zero();
        return;
    }
    Vector3 dir = to / dist;

    float target = isStopped ? 0.0f : speed;
    // The fastest speed from which braking at `acceleration` still stops in time.
    float brake = autoBraking ? std::sqrt(2.0f * std::max(acceleration, 0.0f) * remaining) : INFINITY;
    // With acceleration 8 and 1 unit remaining, brake is sqrt(16) = 4, so a speed of 3.5 still
    // applies; at 0.5 units brake is about 2.83 and takes over.
    currentSpeed_ = Mathf::MoveTowards(currentSpeed_, std::min(target, brake), std::max(acceleration, 0.0f) * dt);
    // The gradual change above may lag behind brake, for example when a close destination is set
    // at full speed, so the limit is enforced at once.
    currentSpeed_ = std::min(currentSpeed_, brake);

    // Prevents overshooting the stopping point, and is what halts the agent there when autoBraking
    // is off.
    float move = std::min(currentSpeed_ * dt, remaining);
    t.SetPosition(pos + dir * move);
    // Derived from the distance really covered, so a shortened last step reports less than
    // currentSpeed_.
    velocity_ = dir * (move / dt);

    if (updateRotation && angularSpeed > 0.0f && move > 0.0f)
        t.SetRotation(Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(dir), angularSpeed * dt));
}

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

void Navigation::OnUpdate() {
    float dt = Time::DeltaTime();
    // Code run from Advance must not add or remove agents, since changing agents_ would invalidate
    // this loop.
    for (NavMeshAgent* a : agents_)
        if (a->IsActiveAndEnabled()) a->Advance(dt);
}

void Navigation::Add(NavMeshAgent& a) {
    // Ignoring a second Add keeps an agent from being moved twice a frame. The pointers are not
    // owned.
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}

void Navigation::Remove(NavMeshAgent& a) { std::erase(agents_, &a); }

void RegisterNavTypes() { TypeRegistry::Register<NavMeshAgent>("NavMeshAgent"); }

}  // namespace engine
