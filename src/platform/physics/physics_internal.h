#pragma once
// Shared by the physics files only: Bullet conversions, collider and body slots, the world.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

namespace engine {
namespace {

// Which kinds of object the broadphase pairs: statics never pair with statics or kinematic
// bodies, static triggers only with bodies and body triggers.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupStaticTrigger = 16;
constexpr int kGroupBodyTrigger = 32;
constexpr int kMaskAll = -1;
constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;

// What a Bullet object's user pointer points at.
constexpr int kTagBody = 1;
constexpr int kTagCollider = 2;

constexpr float kMinMass = 1e-7f;
constexpr float kMinExtent = 1e-4f;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakePose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vector3 AbsOf(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float Component3(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

namespace detail {

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// The local values of a transform and of its parents as last seen. Equal values mean an
// equal world pose, found without composing anything: queries check every collider this way.
struct LocalPose {
    const Transform* t;
    Vector3 p;
    Quaternion r;
    Vector3 s;
};

inline bool ChainUnchanged(const std::vector<LocalPose>& cache, const Transform* t) {
    size_t i = 0;
    for (; t; t = t->Parent(), ++i) {
        if (i == cache.size()) return false;
        const LocalPose& c = cache[i];
        if (c.t != t || c.p != t->LocalPosition() || c.r != t->LocalRotation() || c.s != t->LocalScale()) return false;
    }
    return i == cache.size();
}

inline void StoreChain(std::vector<LocalPose>& cache, const Transform* t) {
    cache.clear();
    for (; t; t = t->Parent()) cache.push_back({t, t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
}

// The inputs a collider's shape is built from; when they change the shape is built again.
struct ShapeInputs {
    Vector3 scale;
    Vector3 size;
    float radius = 0;
    float height = 0;
    int32_t axis = 0;
    uint32_t meshRevision = 0;
    bool convex = false;
    bool valid = false;  // never equal to the inputs of a shape not built yet
    bool operator==(const ShapeInputs&) const = default;
};

struct ColliderSlot {
    enum class Placement { None, Child, Own };

    Collider* owner = nullptr;
    Transform* tf = nullptr;  // the owner's, kept to spare a call per check
    ShapeKind kind = ShapeKind::Box;
    PhysicsWorld::Impl* world = nullptr;  // set while the collider is in the world
    Placement placement = Placement::None;
    BodySlot* body = nullptr;         // Child: the body whose compound holds the shape
    Rigidbody* attached = nullptr;    // the body the collider belongs to, if any
    bool trigger = false;             // Own: placed as a trigger
    int childIndex = -1;

    // Declared before the shape, which refers to it, so that it is freed after it.
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Own: the collider's own collision object
    ShapeInputs built;

    // Pose inputs last taken: world pose (Own) or pose in the body's frame (Child).
    Vector3 posIn;
    Quaternion rotIn;
    bool poseKnown = false;

    // What the last check saw, so that an unchanged collider costs only comparisons.
    std::vector<LocalPose> chain;
    ShapeInputs fieldsSeen;
    Vector3 centerSeen;
    bool seen = false;

    // Scaled dimensions for the exact ray tests.
    btVector3 halfExtents{0, 0, 0};
    float radius = 0;
    float halfSegment = 0;
    int axis = 1;
};

struct BodySlot {
    explicit BodySlot(Rigidbody& r) : owner(&r), compound(std::make_unique<btCompoundShape>(true, 0)) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), btVector3(1, 1, 1));
        body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(this);
        body->setUserIndex(kTagBody);
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
        // Low thresholds: a slowly drifting body keeps moving, as players expect.
        body->setSleepingThresholds(0.1f, 0.1f);
    }

    Rigidbody* owner;
    Transform* tf = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> children;          // colliders placed on this body
    std::vector<ColliderSlot*> compoundChildren;  // by child index of the compound
    bool direct = false;                          // the body's shape is its one child's
    bool inBullet = false;
    bool compoundDirty = true;
    bool aabbDirty = false;

    bool paramsKnown = false;
    bool kinematicApplied = false;
    float massApplied = 0;
    float dragApplied = 0;
    float angularDragApplied = 0;
    float dampStepApplied = 0;
    btVector3 gravityApplied{0, 0, 0};
    RigidbodyConstraints constraintsApplied = RigidbodyConstraints::None;

    Vector3 posIn;
    Quaternion rotIn;
    bool poseKnown = false;
    std::vector<LocalPose> chain;
};

}  // namespace detail

using detail::BodySlot;
using detail::ColliderSlot;
using detail::ShapeInputs;
using detail::ShapeKind;
using Placement = detail::ColliderSlot::Placement;

struct PhysicsWorld::Impl {
    // A pair of colliders overlapping where one of them is a trigger.
    struct Overlap {
        uint64_t a = 0, b = 0;
        Ref<Collider> ca, cb;
        bool operator<(const Overlap& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
    };
    struct Hit {
        ColliderSlot* slot;
        float t;
        btVector3 normal;
    };

    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Vector3 gravity{0, -9.81f, 0};
    float step = 0.02f;
    std::vector<ColliderSlot*> colliders;
    std::vector<BodySlot*> bodies;
    std::unordered_map<const GameObject*, BodySlot*> bodyOf;
    bool structureDirty = false;
    std::vector<Overlap> overlaps;  // sorted

    bool autoSync = true;

    // ---- colliders (colliders.cpp): their shapes and which Bullet structure holds each
    void AddCollider(ColliderSlot& s);
    void RemoveCollider(ColliderSlot& s);
    static ShapeInputs InputsOf(const ColliderSlot& s, bool onBody);
    // The collider's own shape fields, without the scale.
    static ShapeInputs FieldsOf(const ColliderSlot& s, bool onBody);
    static void BuildShape(ColliderSlot& s, const ShapeInputs& in);
    BodySlot* BodyFor(const ColliderSlot& s) const;
    void RefreshPlacement();
    void Unplace(ColliderSlot& s);
    void PlaceOwn(ColliderSlot& s, Rigidbody* attached, bool trig);
    void RebuildOwn(ColliderSlot& s);
    // The collider's frame in its body's frame, from the local values between them: the same
    // inputs always give the same pose, so a body moving does not look like a child moving.
    bool RelativePose(const ColliderSlot& s, const BodySlot& b, Vector3& p, Quaternion& r);

    // ---- rigid bodies (rigid_bodies.cpp)
    void AddBody(BodySlot& b);
    void RemoveBody(BodySlot& b);
    void RebuildCompound(BodySlot& b);
    void AddToBullet(BodySlot& b);
    static btVector3 InertiaOf(const BodySlot& b, float mass);
    // Takes the body's fields (mass, drag, gravity, kinematic, constraints) into Bullet.
    void ApplyParams(BodySlot& b);

    // ---- poses in and out around a step or a query (physics_world.cpp)
    void SyncOwn(ColliderSlot& s);
    void SyncChild(ColliderSlot& s);
    void SyncBodyPose(BodySlot& b);
    void Sync(bool placement);
    // Placement only, for queries that do not take poses.
    void SyncStructure();
    void WriteBack();

    // ---- trigger exits (triggers.cpp)
    static ColliderSlot* ColliderOf(const btCollisionObject* o, int index);
    static bool IsTriggerObject(const btCollisionObject* o);
    // Trigger overlaps come from the contacts of the last step's collision pass: a pair with a
    // trigger and a penetrating contact overlaps. There is no exit event: sets are compared.
    std::vector<Overlap> CurrentOverlaps();
    static void DeliverExit(Collider& self, Collider& other);
    void ReportTriggerExits();

    // ---- ray casts (ray_queries.cpp)
    // Exact ray tests in the shape's own frame; a ray starting inside reports no hit.
    static bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n);
    static bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t);
    static bool RayCapsule(const btVector3& o, const btVector3& d, int axis, float half, float r, float& t,
                           btVector3& n);
    static bool RayMesh(const ColliderSlot& s, const btCollisionObject* obj, const btTransform& pose,
                        const btVector3& o, const btVector3& d, float maxDist, float& t, btVector3& n);
    static bool RayCollider(const ColliderSlot& s, const btCollisionObject* obj, const btTransform& pose,
                            const btVector3& o, const btVector3& d, float maxDist, float& t, btVector3& n);
    std::vector<Hit> CastRay(const Ray& ray, float maxDistance, QueryTriggers triggers, bool all);
    static RaycastHit ToHit(const Ray& ray, const Hit& h);
};

}  // namespace engine
