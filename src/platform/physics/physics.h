#pragma once
// Physics for game code: colliders, rigid bodies, ray casts and trigger exits. Bullet does the
// work behind this header; it needs no device, so it runs the same headless and in tests.
//
// Every physics step the world first takes the pose of each collider and of each kinematic
// or static body from its transform (objects moved by game code or tweens), simulates one
// step, then writes the poses of the moving bodies back to their transforms. Ray casts take
// the transforms as they are at the moment of the query.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

namespace detail {
struct ColliderSlot;
struct BodySlot;
}  // namespace detail

// A half-line: starts at origin and runs along direction (kept normalized).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();
    Ray() = default;
    Ray(Vector3 from, Vector3 along) : origin(from), direction(along.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// How AddForce and AddTorque read their vector: a force (mass and step length apply), an
// acceleration (step length applies), an impulse (mass applies) or a velocity change.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about (world axes). Values as scenes store them.
enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

// What a ray cast hit. The pointers stay valid until the end of the frame (objects are only
// destroyed then); keep a Ref to hold on to a collider longer.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    GameObject* gameObject() const;
    // The transform of the body that was hit, or of the collider when it has no body.
    Transform* transform() const;
};

// Base of every collider. A collider takes part while it is enabled and its object is active.
// It belongs to the nearest rigid body on its object or its parents (their colliders together
// form the body's shape); without one it is static. The object's lossy scale scales the shape.
class Collider : public Component {
public:
    ~Collider() override;

    // Detects overlaps only: no contact response, skipped by queries unless they ask.
    bool isTrigger = false;
    // Centre of the shape in the object's local space.
    Vector3 center;

    // The active body the collider belongs to, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    enum class Shape { Box, Sphere, Capsule, Mesh };
    explicit Collider(Shape shape);

private:
    friend class PhysicsWorld;
    std::unique_ptr<detail::ColliderSlot> slot_;
};

// A box of the given size around the centre, along the object's axes.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vector3 size = Vector3::One();
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

// A sphere; the largest axis of the object's scale scales the radius.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius = 0.5f;
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

// A capsule along one local axis: height is the total length, caps included.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;  // 0 = X, 1 = Y, 2 = Z
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

// A triangle list in the object's local space (three indices per triangle, clockwise seen
// from the front; rays hit front faces only), for ground and level geometry. On a rigid body,
// or with convex set, the convex hull of the vertices is used instead. For flat ground a large
// BoxCollider does as well. Edits to the lists take effect after SetMesh.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Shape::Mesh) {}
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    bool convex = false;
    void SetMesh(std::vector<Vector3> meshVertices, std::vector<int32_t> meshTriangles);
    uint32_t MeshRevision() const { return revision_; }
    static void Reflect(TypeBuilder<MeshCollider>& t);

private:
    uint32_t revision_ = 0;
};

// Makes its object move under gravity, forces and contacts (or, kinematic, only where game
// code puts it). Its centre of mass is the object's origin. Fields may change at any time and
// take effect at the next step.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;         // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    std::unique_ptr<detail::BodySlot> slot_;
};

// The simulation: steps the world in the physics steps, reports trigger exits after each
// step and answers queries. Added to the engine by the first collider or body (or query).
class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnSimulate(float step) override;
    void OnAfterSimulate() override;

    Vector3 Gravity() const;
    void SetGravity(Vector3 g);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, QueryTriggers triggers);

    // Takes the poses of all colliders and bodies from their transforms now.
    void SyncTransforms();
    // Whether every query first takes the poses from the transforms (on by default).
    bool autoSyncTransforms = true;

    size_t ColliderCount() const;
    size_t BodyCount() const;

    // Used by the components as they enter and leave the world.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Static access to the current engine's physics world, as game code uses it.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(Vector3 g);

    // The nearest hit along the ray within maxDistance. A ray that starts inside a collider
    // does not hit that collider.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, QueryTriggers triggers = QueryTriggers::Ignore);
    // One hit per collider crossed, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              QueryTriggers triggers = QueryTriggers::Ignore);

    static void SyncTransforms();
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);

private:
    static PhysicsWorld& World();
};

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody.
void RegisterPhysicsTypes();

}  // namespace engine
