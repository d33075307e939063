#pragma once
// Navigation agents: objects that walk to a destination on their own.
//
// The ground is taken as open and flat: an agent heads straight for its destination over the
// horizontal plane, keeping its height. It speeds up at `acceleration` to `speed`, brakes (with
// autoBraking) so as to stop `stoppingDistance` short of the destination, and turns its facing
// toward the way it moves at `angularSpeed`. The facing follows the movement and does not
// steer it: the agent moves directly toward the destination from the first frame.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace engine {

// Walks its object to a destination; moved once a frame with the frame time.
class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;          // top speed, units per second
    float angularSpeed = 120.0f;  // turn rate, degrees per second
    float acceleration = 8.0f;    // units per second squared, speeding up and braking
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updateRotation = true;
    // Brakes to a halt while set; the destination is kept.
    bool isStopped = false;

    bool SetDestination(Vector3 target);
    // The destination set last; the agent's own position when it has none.
    Vector3 destination() const;
    bool hasPath() const { return hasPath_; }
    void ResetPath();
    // Horizontal distance left to the destination; 0 without one.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    // Moves the agent at once, without walking, and drops its speed.
    void Warp(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;

    // One frame of movement; called by the navigation module.
    void Advance(float dt);

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

private:
    Vector3 destination_;
    Vector3 velocity_;
    float currentSpeed_ = 0.0f;
    bool hasPath_ = false;
};

// Moves every enabled agent in the modules' update of each frame.
class Navigation final : public EngineModule {
public:
    void OnUpdate() override;
    void Add(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    size_t AgentCount() const { return agents_.size(); }

private:
    std::vector<NavMeshAgent*> agents_;
};

// Registers NavMeshAgent.
void RegisterNavTypes();

}  // namespace engine
