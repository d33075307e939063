/*
 * Mirrors the collider and body components into a Bullet world, steps it, and answers ray queries
 * with tests of its own. Components add and remove their slots; the next Sync chooses the Bullet
 * structure for each collider, rebuilds shapes whose inputs changed and passes moved poses in.
 * OnSimulate syncs, steps and writes the poses of awake bodies back to their transforms;
 * OnAfterSimulate then compares trigger overlaps with the previous set. The slots belong to the
 * components and the world keeps bare pointers, so a slot must leave the world before it is freed.
 */
#include "platform/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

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
// Bullet pairs two objects when each one's group is in the other's mask, so both sides must agree.
// A static (group 2) and a kinematic body (mask 1 + 16 + 32 = 49) do not pair, since 2 & 49 is 0.
constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;

// What a Bullet object's user pointer points at.
constexpr int kTagBody = 1;
constexpr int kTagCollider = 2;

// A mass of zero means immovable to Bullet, so a dynamic body gets at least this much.
constexpr float kMinMass = 1e-7f;
// Keeps a size or scale of zero from making a shape without thickness.
constexpr float kMinExtent = 1e-4f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform MakePose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
Vector3 AbsOf(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Component3(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Per-step factor 1 / (1 + drag * dt), in Bullet's form (1 - d)^dt.
float DampingOf(float drag, float dt) {
    // Zero means no damping. A step of zero is caught here too, as it would divide by zero below.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Bullet raises (1 - d) to the power dt, so the wanted factor is raised to 1 / dt first. Drag
    // 1 at 0.02 s wants 1 / 1.02 = 0.9804 a step; its 50th power is about 0.3715, so d is about
    // 0.6285.
    float d = 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

// One factor per world axis, multiplied into forces and velocities: freezing Y alone gives (1, 0,
// 1).
btVector3 LinearFactorOf(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

// The same for turning, about the world axes.
btVector3 AngularFactorOf(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Entry and exit distances of a ray through a box; false when it misses.
bool ClipToBox(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx, float& t0,
               float& t1) {
    // The caller sets t0 and t1 to the stretch it cares about, and each pair of faces narrows it.
    // From the origin along +x with 0 to 10, a box from x = 2 to 5 leaves 2 to 5.
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces: the ray stays between them for its whole length or misses, and
        // dividing by the direction is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float a = (mn[i] - o[i]) * inv;
        float b = (mx[i] - o[i]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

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

// Walks the parents and the cache in step. Comparing the transform pointers finds a new parent
// even when its local values equal the old one's.
bool ChainUnchanged(const std::vector<LocalPose>& cache, const Transform* t) {
    size_t i = 0;
    for (; t; t = t->Parent(), ++i) {
        if (i == cache.size()) return false;
        const LocalPose& c = cache[i];
        if (c.t != t || c.p != t->LocalPosition() || c.r != t->LocalRotation() || c.s != t->LocalScale()) return false;
    }
    // A shorter chain than the stored one means a parent was removed, which is also a change.
    return i == cache.size();
}

void StoreChain(std::vector<LocalPose>& cache, const Transform* t) {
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

// The physics side of one collider, owned by the component. The world, a body's lists and Bullet's
// user pointers hold its address, so it must not move while it is placed.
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
    // Position in the compound, or -1 when the collider has no shape there. It can differ from the
    // position in the body's list, as colliders without a shape are skipped.
    int childIndex = -1;

    // Declared before the shape, which refers to it, so that it is freed after it.
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    // Declared after the shape it points to, so it is destroyed before it.
    std::unique_ptr<btCollisionObject> object;  // Own: the collider's own collision object
    // Set by BuildShape even when no shape came out, so an empty mesh standing alone is not tried
    // again until its inputs change.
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

// The physics side of one rigidbody. Its Bullet body exists from construction, before it joins a
// world, so velocities can be set and read early; mass 1 and inertia 1 stand until ApplyParams
// runs. No motion state is used: poses are written to and read from the body directly.
struct BodySlot {
    explicit BodySlot(Rigidbody& r) : owner(&r), compound(std::make_unique<btCompoundShape>(true, 0)) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), btVector3(1, 1, 1));
        body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(this);
        body->setUserIndex(kTagBody);
        // Without this flag, adding the body to the world would replace its gravity with the
        // world's, which is zero here.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
        // Low thresholds: a slowly drifting body keeps moving, as players expect.
        body->setSleepingThresholds(0.1f, 0.1f);
    }

    Rigidbody* owner;
    Transform* tf = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    // Declared before the body, which points to it, so that the body is destroyed first.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> children;          // colliders placed on this body
    std::vector<ColliderSlot*> compoundChildren;  // by child index of the compound
    bool direct = false;                          // the body's shape is its one child's
    bool inBullet = false;
    bool compoundDirty = true;
    bool aabbDirty = false;

    // False makes ApplyParams take every field again. The applied values beside it are compared
    // with the component's fields, so plain writes to those fields are noticed without setters.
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

// The Bullet world together with the lists of what is in it. Entry points bring Bullet up to date
// through Sync or SyncStructure before they use it.
struct PhysicsWorld::Impl {
    // A pair of colliders overlapping where one of them is a trigger.
    struct Overlap {
        uint64_t a = 0, b = 0;
        Ref<Collider> ca, cb;
        // Orders by the pair of ids alone, which is what the set comparison in ReportTriggerExits
        // relies on.
        bool operator<(const Overlap& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
    };
    struct Hit {
        ColliderSlot* slot;
        float t;
        btVector3 normal;
    };

    Impl() {
        world.setGravity(btVector3(0, 0, 0));  // bodies carry their own gravity
    }
    // Components may outlive the world, so their slots are released and their world pointers
    // cleared; their destructors then have nothing to call. Objects leave before the Bullet world
    // goes, which happens after this body.
    ~Impl() {
        for (ColliderSlot* s : colliders) {
            Unplace(*s);
            s->world = nullptr;
        }
        for (BodySlot* b : bodies) {
            if (b->inBullet) world.removeRigidBody(b->body.get());
            b->inBullet = false;
            b->world = nullptr;
        }
    }

    // Each of these is used by the ones below it, so the order of declaration matters: the world
    // is built last and destroyed first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Vector3 gravity{0, -9.81f, 0};
    float step = 0.02f;
    std::vector<ColliderSlot*> colliders;
    std::vector<BodySlot*> bodies;
    // The body that stands for each object. When an object has several, the others wait in the
    // list above until this one leaves.
    std::unordered_map<const GameObject*, BodySlot*> bodyOf;
    bool structureDirty = false;
    std::vector<Overlap> overlaps;  // sorted

    // Leaving placement for later means that enabling many colliders in a frame costs one pass
    // over them.
    void AddCollider(ColliderSlot& s) {
        if (s.world) return;
        s.world = this;
        s.tf = &s.owner->transform();
        s.placement = Placement::None;
        colliders.push_back(&s);
        structureDirty = true;
    }

    // Works for a collider in either placement. If it is part of a body, Unplace rebuilds that
    // body's compound without it before this returns.
    void RemoveCollider(ColliderSlot& s) {
        if (s.world != this) return;
        Unplace(s);
        std::erase(colliders, &s);
        // Leaving the world ends its overlaps without an exit, as deactivation does.
        uint64_t id = s.owner->InstanceId();
        std::erase_if(overlaps, [id](const Overlap& o) { return o.a == id || o.b == id; });
        s.world = nullptr;
    }

    void AddBody(BodySlot& b) {
        if (b.world) return;
        b.world = this;
        b.tf = &b.owner->transform();
        b.compoundDirty = true;
        b.poseKnown = false;
        // Forgetting the pose and the parameters makes the next sync take them all, since the
        // fields may have changed while the body was out of the world.
        b.paramsKnown = false;
        bodies.push_back(&b);
        // An object that already has a body here keeps it, as emplace does not overwrite.
        bodyOf.emplace(&b.owner->gameObject(), &b);
        structureDirty = true;
    }

    void RemoveBody(BodySlot& b) {
        if (b.world != this) return;
        if (b.inBullet) world.removeRigidBody(b.body.get());
        // Cleared before the loop, so that the rebuilds Unplace sets off do not put the body back
        // into the world.
        b.inBullet = false;
        // This catches both solid children and triggers riding on the body. They stay unplaced
        // until the next sync finds them a parent body or makes them static.
        for (ColliderSlot* s : colliders)
            if (s->body == &b || s->attached == b.owner) Unplace(*s);
        b.children.clear();
        b.compoundChildren.clear();
        // The compound must not keep shapes its colliders may free.
        auto empty = std::make_unique<btCompoundShape>(true, 0);
        // The body gets its new shape before the old compound is dropped, so it does not point at
        // freed memory in between.
        b.body->setCollisionShape(empty.get());
        b.compound = std::move(empty);
        b.direct = false;
        std::erase(bodies, &b);
        auto it = bodyOf.find(&b.owner->gameObject());
        if (it != bodyOf.end() && it->second == &b) {
            bodyOf.erase(it);
            // Another body on the same object takes over. The first in the list wins, as later
            // emplace calls find the key taken.
            for (BodySlot* other : bodies)
                if (&other->owner->gameObject() == &b.owner->gameObject()) bodyOf.emplace(&b.owner->gameObject(), other);
        }
        b.world = nullptr;
        structureDirty = true;
    }

    // The scale comes from walking up the parents, which is why SyncOwn compares FieldsOf first
    // and calls this when something changed.
    static ShapeInputs InputsOf(const ColliderSlot& s, bool onBody) {
        ShapeInputs in = FieldsOf(s, onBody);
        in.scale = s.tf->LossyScale();
        return in;
    }

    // The collider's own shape fields, without the scale.
    static ShapeInputs FieldsOf(const ColliderSlot& s, bool onBody) {
        ShapeInputs in;
        in.valid = true;
        // Set for all kinds, not just meshes, so a collider moving between a body and its own
        // object has different inputs and gets a new shape.
        in.convex = onBody;
        switch (s.kind) {
            case ShapeKind::Box: in.size = static_cast<const BoxCollider*>(s.owner)->size; break;
            case ShapeKind::Sphere: in.radius = static_cast<const SphereCollider*>(s.owner)->radius; break;
            case ShapeKind::Capsule: {
                const auto* c = static_cast<const CapsuleCollider*>(s.owner);
                in.radius = c->radius;
                in.height = c->height;
                in.axis = std::clamp(c->direction, 0, 2);
                break;
            }
            case ShapeKind::Mesh: {
                const auto* m = static_cast<const MeshCollider*>(s.owner);
                // The revision stands in for the vertices and triangles, which would be too much
                // to compare at each check.
                in.meshRevision = m->MeshRevision();
                in.convex = onBody || m->convex;
                break;
            }
        }
        return in;
    }

    static void BuildShape(ColliderSlot& s, const ShapeInputs& in) {
        s.shape.reset();
        s.mesh.reset();
        // Recorded first, so that the early exits below leave it set as well.
        s.built = in;
        Vector3 sc = AbsOf(in.scale);
        switch (s.kind) {
            case ShapeKind::Box: {
                Vector3 he = Vector3::Scale(AbsOf(in.size), sc) * 0.5f;
                // Raised to the least extent, so a size of (2, 0, 2) gives a very thin plate. The
                // margin and the exact ray test both use the raised values.
                he = {std::max(he.x, kMinExtent), std::max(he.y, kMinExtent), std::max(he.z, kMinExtent)};
                auto box = std::make_unique<btBoxShape>(ToBt(he));
                box->setMargin(std::min(0.04f, 0.25f * std::min({he.x, he.y, he.z})));
                s.halfExtents = ToBt(he);
                s.shape = std::move(box);
                break;
            }
            case ShapeKind::Sphere: {
                // Scale (-2, 1, 1) counts as (2, 1, 1), so radius 0.5 becomes 1.
                s.radius = std::max(std::fabs(in.radius) * std::max({sc.x, sc.y, sc.z}), kMinExtent);
                s.shape = std::make_unique<btSphereShape>(s.radius);
                break;
            }
            case ShapeKind::Capsule: {
                int a = in.axis;
                // The larger scale across the axis sets the radius, because a capsule cannot be
                // oval: along Y, scale (2, 3, 1) gives 2.
                float radial = std::max(Component3(sc, (a + 1) % 3), Component3(sc, (a + 2) % 3));
                s.axis = a;
                s.radius = std::max(std::fabs(in.radius) * radial, kMinExtent);
                // With radius 0.5, height 2 and scale (2, 3, 1) along Y, the radius is 1, half the
                // height is 3, the half segment 2 and Bullet's length 4. Taking at least the
                // radius keeps the half segment from going negative.
                float halfTotal = std::max(std::fabs(in.height) * Component3(sc, a) * 0.5f, s.radius);
                s.halfSegment = halfTotal - s.radius;
                float cyl = 2.0f * s.halfSegment;
                if (a == 0)
                    s.shape = std::make_unique<btCapsuleShapeX>(s.radius, cyl);
                else if (a == 1)
                    s.shape = std::make_unique<btCapsuleShape>(s.radius, cyl);
                else
                    s.shape = std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
                break;
            }
            case ShapeKind::Mesh: {
                const auto* m = static_cast<const MeshCollider*>(s.owner);
                std::vector<btVector3> v;
                v.reserve(m->vertices.size());
                for (Vector3 p : m->vertices) v.push_back(ToBt(Vector3::Scale(p, in.scale)));
                if (in.convex) {
                    // No points, no hull: the shape stays null, and the callers leave the collider
                    // out of Bullet.
                    if (v.empty()) break;
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (const btVector3& p : v) hull->addPoint(p, false);
                    hull->recalcLocalAabb();
                    s.shape = std::move(hull);
                    break;
                }
                auto mesh = std::make_unique<btTriangleMesh>();
                const auto n = static_cast<int32_t>(v.size());
                for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
                    int32_t a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
                    // A triangle naming a vertex that does not exist is dropped and the rest of
                    // the mesh is kept.
                    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                    mesh->addTriangle(v[static_cast<size_t>(a)], v[static_cast<size_t>(b)], v[static_cast<size_t>(c)]);
                }
                if (mesh->getNumTriangles() == 0) break;
                s.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
                s.mesh = std::move(mesh);
                break;
            }
        }
    }

    // Placement: which Bullet structure holds each collider.

    BodySlot* BodyFor(const ColliderSlot& s) const {
        // Spares the walk up the parents in a world without bodies.
        if (bodyOf.empty()) return nullptr;
        for (const Transform* t = s.tf; t; t = t->Parent()) {
            auto it = bodyOf.find(&t->gameObject());
            if (it != bodyOf.end()) return it->second;
        }
        return nullptr;
    }

    // Moves just the colliders whose present home is no longer the right one, so running it at
    // each step costs a check per collider when nothing has changed.
    void RefreshPlacement() {
        structureDirty = false;
        for (ColliderSlot* s : colliders) {
            BodySlot* want = BodyFor(*s);
            Rigidbody* wantRb = want ? want->owner : nullptr;
            bool trig = s->owner->isTrigger;
            // A trigger's body is compared too, because it decides the collision group and whose
            // pose the trigger follows.
            bool ok = trig    ? (s->placement == Placement::Own && s->trigger && s->attached == wantRb)
                      : want ? (s->placement == Placement::Child && s->body == want)
                             : (s->placement == Placement::Own && !s->trigger && s->attached == nullptr);
            if (ok) continue;
            Unplace(*s);
            if (!trig && want) {
                s->placement = Placement::Child;
                s->body = want;
                s->attached = wantRb;
                want->children.push_back(s);
                // The compound is built later in the sync, so a body gaining several children is
                // rebuilt once for them all.
                want->compoundDirty = true;
            } else {
                PlaceOwn(*s, wantRb, trig);
            }
        }
    }

    void Unplace(ColliderSlot& s) {
        // Leaving a body is done at once, unlike joining one.
        if (s.placement == Placement::Child && s.body) {
            BodySlot& b = *s.body;
            std::erase(b.children, &s);
            s.body = nullptr;
            s.childIndex = -1;
            // At once: the compound must not hold a shape this collider may free.
            RebuildCompound(b);
        } else if (s.placement == Placement::Own && s.object) {
            world.removeCollisionObject(s.object.get());
            s.object.reset();
        }
        s.placement = Placement::None;
        s.attached = nullptr;
        s.trigger = false;
        s.poseKnown = false;
        s.seen = false;
    }

    // Used for static colliders, which have no body, and for triggers with or without one.
    void PlaceOwn(ColliderSlot& s, Rigidbody* attached, bool trig) {
        s.placement = Placement::Own;
        s.attached = attached;
        s.trigger = trig;
        s.poseKnown = false;
        RebuildOwn(s);
    }

    // Builds shape and object anew. The old object leaves the world first, as its shape is about
    // to be freed.
    void RebuildOwn(ColliderSlot& s) {
        if (s.object) {
            world.removeCollisionObject(s.object.get());
            s.object.reset();
        }
        BuildShape(s, InputsOf(s, false));
        // Without a shape there is no object either, and SyncOwn comes back here when the inputs
        // change.
        if (!s.shape) return;
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setUserPointer(&s);
        s.object->setUserIndex(kTagCollider);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found for a trigger, which CurrentOverlaps needs, but they push
        // nothing.
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
        Transform& t = *s.tf;
        s.posIn = t.TransformPoint(s.owner->center);
        s.rotIn = t.Rotation();
        s.poseKnown = true;
        btTransform pose = MakePose(s.posIn, s.rotIn);
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        // A trigger on a body can meet static colliders because it moves, while one without a body
        // meets just bodies and body triggers.
        int group = !s.trigger ? kGroupStatic : (s.attached ? kGroupBodyTrigger : kGroupStaticTrigger);
        int mask = !s.trigger ? kMaskStatic : (s.attached ? kMaskAll : kMaskStaticTrigger);
        world.addCollisionObject(s.object.get(), group, mask);
    }

    // The collider's frame in its body's frame, from the local values between them: the same
    // inputs always give the same pose, so a body moving does not look like a child moving.
    bool RelativePose(const ColliderSlot& s, const BodySlot& b, Vector3& p, Quaternion& r) {
        // The walk stops below the body, whose own pose is Bullet's business. For a collider on
        // the body's own object the loop does not run, and the result is its centre times the
        // body's scale.
        const Transform* stop = b.tf;
        p = s.owner->center;
        r = Quaternion::Identity();
        for (const Transform* t = s.tf; t != stop; t = t->Parent()) {
            if (!t) {
                structureDirty = true;  // reparented away from its body since the last placement
                return false;
            }
            p = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), p);
            r = t->LocalRotation() * r;
        }
        p = Vector3::Scale(stop->LossyScale(), p);
        return true;
    }

    // Replaces the compound and the body's shape with ones made from the present children. The
    // body leaves the world meanwhile, since the contacts and bounds Bullet holds for it belong to
    // the old shape.
    void RebuildCompound(BodySlot& b) {
        bool wasIn = b.inBullet;
        if (wasIn) world.removeRigidBody(b.body.get());
        b.inBullet = false;
        auto fresh = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        b.compoundChildren.clear();
        for (ColliderSlot* c : b.children) {
            ShapeInputs in = InputsOf(*c, true);
            // Shapes with unchanged inputs are used again, so moving one child does not rebuild
            // the geometry of the others. A missing shape is tried each time.
            if (!(in == c->built) || !c->shape) BuildShape(*c, in);
            c->childIndex = -1;
            // Skipped children get no entry, so the lists for the compound and for the body can
            // differ in length.
            if (!c->shape) continue;
            Vector3 p;
            Quaternion r;
            if (!RelativePose(*c, b, p, r)) continue;
            c->posIn = p;
            c->rotIn = r;
            c->poseKnown = true;
            fresh->addChildShape(MakePose(p, r), c->shape.get());
            // The index and the list grow together, which lets ColliderOf turn a Bullet child
            // index into a collider.
            c->childIndex = fresh->getNumChildShapes() - 1;
            b.compoundChildren.push_back(c);
        }
        // A lone collider at the body's origin is the body's shape itself: cheaper contacts.
        b.direct = b.compoundChildren.size() == 1 && b.compoundChildren[0]->posIn == Vector3::Zero() &&
                   b.compoundChildren[0]->rotIn == Quaternion::Identity();
        // The compound is kept even when the child serves as the shape, because inertia and ray
        // tests still read it.
        b.body->setCollisionShape(b.direct ? b.compoundChildren[0]->shape.get() : fresh.get());
        b.compound = std::move(fresh);
        b.compoundDirty = false;
        b.paramsKnown = false;  // inertia follows the shape
        // A body not yet in the world is left out here; the sync adds it after ApplyParams has set
        // its flags.
        if (wasIn) AddToBullet(b);
    }

    // Bullet fixes group and mask when a body is added, so a switch between dynamic and kinematic
    // needs removal and adding again.
    void AddToBullet(BodySlot& b) {
        bool kin = b.owner->isKinematic;
        world.addRigidBody(b.body.get(), kin ? kGroupKinematic : kGroupDynamic, kin ? kMaskKinematic : kMaskAll);
        b.inBullet = true;
    }

    static btVector3 InertiaOf(const BodySlot& b, float mass) {
        btVector3 inertia(0, 0, 0);
        const btCompoundShape& c = *b.compound;
        // A lone centred shape has a formula of its own, while Bullet's compound treats its bounds
        // as a solid box. For a ball of radius 0.5 that is 0.1 against about 0.167 times the mass.
        if (c.getNumChildShapes() == 1 && c.getChildTransform(0).getOrigin().length2() < 1e-12f)
            c.getChildShape(0)->calculateLocalInertia(mass, inertia);
        else if (c.getNumChildShapes() > 0)
            c.calculateLocalInertia(mass, inertia);
        // Bullet takes an inertia of zero as unable to turn about that axis. A body without shapes
        // therefore turns like a ball: mass 2 gives 0.2 about each axis.
        if (inertia.x() <= 0 || inertia.y() <= 0 || inertia.z() <= 0) {
            float i = 0.1f * mass;  // a solid ball of radius 0.5
            inertia = btVector3(i, i, i);
        }
        return inertia;
    }

    // Takes the body's fields (mass, drag, gravity, kinematic, constraints) into Bullet.
    void ApplyParams(BodySlot& b) {
        Rigidbody& r = *b.owner;
        btRigidBody& body = *b.body;
        bool kin = r.isKinematic;
        float mass = std::max(r.mass, kMinMass);
        // After a shape change paramsKnown is false, so this also holds then and the new inertia
        // is taken along with the mass.
        bool changedKind = !b.paramsKnown || kin != b.kinematicApplied;
        if (changedKind || mass != b.massApplied) {
            bool readd = b.inBullet && changedKind;
            if (readd) {
                world.removeRigidBody(b.body.get());
                b.inBullet = false;
            }
            if (kin) {
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setMassProps(0.0f, btVector3(0, 0, 0));
                // A kinematic body moves when game code moves it, so it must not fall asleep and
                // stop its effect on others.
                body.forceActivationState(DISABLE_DEACTIVATION);
            } else {
                body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setMassProps(mass, InertiaOf(b, mass));
                if (changedKind) {
                    // Forced, because an ordinary state change does not get a body out of the
                    // state used for kinematic ones.
                    body.forceActivationState(ACTIVE_TAG);
                    body.setDeactivationTime(0);
                }
            }
            // The world inertia depends on the values just set and is not refreshed by setting
            // them.
            body.updateInertiaTensor();
            b.kinematicApplied = kin;
            b.massApplied = mass;
            // Bullet keeps gravity as a force scaled by the mass it had when set.
            b.gravityApplied = btVector3(BT_LARGE_FLOAT, 0, 0);
            if (readd) AddToBullet(b);
        }
        btVector3 g = (r.useGravity && !kin) ? ToBt(gravity) : btVector3(0, 0, 0);
        // After a change of mass or kind the remembered gravity is a value no real one equals, so
        // the force is set again: -9.81 at mass 2 is a pull of -19.62.
        if (g != b.gravityApplied) {
            body.setGravity(g);
            // A sleeping body has to wake to feel new gravity. With parameters unknown, the change
            // of kind above has already woken it.
            if (!kin && b.paramsKnown) body.activate(true);
            b.gravityApplied = g;
        }
        // The step is compared too, because the damping number depends on its length.
        if (!b.paramsKnown || r.drag != b.dragApplied || r.angularDrag != b.angularDragApplied ||
            step != b.dampStepApplied) {
            body.setDamping(DampingOf(r.drag, step), DampingOf(r.angularDrag, step));
            b.dragApplied = r.drag;
            b.angularDragApplied = r.angularDrag;
            b.dampStepApplied = step;
        }
        if (!b.paramsKnown || r.constraints != b.constraintsApplied) {
            btVector3 lf = LinearFactorOf(r.constraints), af = AngularFactorOf(r.constraints);
            body.setLinearFactor(lf);
            body.setAngularFactor(af);
            // Speed along an axis frozen just now is dropped at once; otherwise the body would
            // keep drifting along it.
            body.setLinearVelocity(body.getLinearVelocity() * lf);
            body.setAngularVelocity(body.getAngularVelocity() * af);
            b.constraintsApplied = r.constraints;
        }
        b.paramsKnown = true;
    }

    // Checks in rising order of cost: the fields and local values first, then the scaled inputs,
    // then the world pose. An unchanged collider leaves at the first.
    void SyncOwn(ColliderSlot& s) {
        const Transform& tr = *s.tf;
        ShapeInputs fields = FieldsOf(s, false);
        if (s.seen && fields == s.fieldsSeen && s.owner->center == s.centerSeen && ChainUnchanged(s.chain, &tr))
            return;
        s.fieldsSeen = fields;
        s.centerSeen = s.owner->center;
        StoreChain(s.chain, &tr);
        s.seen = true;
        // A new shape brings its own pose with it through RebuildOwn, so nothing is left to do
        // here.
        if (!(InputsOf(s, false) == s.built)) {
            RebuildOwn(s);
            return;
        }
        if (!s.object) return;
        Transform& t = *s.tf;
        Vector3 p = t.TransformPoint(s.owner->center);
        Quaternion q = t.Rotation();
        // Local values can change and still give the same world pose, as when a parent and its
        // child move by opposite amounts.
        if (s.poseKnown && p == s.posIn && q == s.rotIn) return;
        s.posIn = p;
        s.rotIn = q;
        s.poseKnown = true;
        btTransform pose = MakePose(p, q);
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        // Ray queries between steps find objects by their bounds, so these must follow the move at
        // once.
        world.updateSingleAabb(s.object.get());
    }

    void SyncChild(ColliderSlot& s) {
        BodySlot& b = *s.body;
        // A rebuild is already due and will take this collider's shape and pose with it.
        if (b.compoundDirty) return;
        if (!(InputsOf(s, true) == s.built)) {
            b.compoundDirty = true;
            return;
        }
        // After the input check, so that a mesh given its first vertices gets a rebuild even
        // though it had no place in the compound.
        if (s.childIndex < 0) return;
        Vector3 p;
        Quaternion r;
        if (!RelativePose(s, b, p, r)) return;
        if (p == s.posIn && r == s.rotIn) return;
        // Here the body uses the child's shape bare, which leaves no place for an offset; the
        // rebuild switches to the compound.
        if (b.direct) {
            b.compoundDirty = true;
            return;
        }
        s.posIn = p;
        s.rotIn = r;
        b.compound->updateChildTransform(s.childIndex, MakePose(p, r), true);
        // SyncBodyPose, which comes later in the same sync, updates the bounds once for all
        // children moved.
        b.aabbDirty = true;
    }

    // Passes a pose to Bullet when game code has moved the body. What the simulation moved is not
    // seen as such, because WriteBack stores the chain it has just written.
    void SyncBodyPose(BodySlot& b) {
        Transform& t = *b.tf;
        if (b.poseKnown && ChainUnchanged(b.chain, &t)) {
            if (b.aabbDirty && b.inBullet) world.updateSingleAabb(b.body.get());
            b.aabbDirty = false;
            return;
        }
        StoreChain(b.chain, &t);
        Vector3 p = t.Position();
        Quaternion q = t.Rotation();
        if (!b.poseKnown || p != b.posIn || q != b.rotIn) {
            btTransform pose = MakePose(p, q);
            btRigidBody& body = *b.body;
            if (b.kinematicApplied) {
                // Bullet derives the kinematic velocity from the last step's pose.
                body.setWorldTransform(pose);
                // At the first pose there is no earlier one to derive a velocity from. A body
                // appearing at x = 50 would otherwise seem to cover 50 units in one step, or 2500
                // a second at 0.02 s.
                if (!b.poseKnown) body.setInterpolationWorldTransform(pose);
            } else {
                // Moves the interpolation pose as well, so a jump adds no velocity, and the body
                // keeps the velocity it had.
                body.setCenterOfMassTransform(pose);
                body.activate(true);
            }
            b.posIn = p;
            b.rotIn = q;
            b.poseKnown = true;
            b.aabbDirty = true;
        }
        if (b.aabbDirty && b.inBullet) world.updateSingleAabb(b.body.get());
        b.aabbDirty = false;
    }

    // The order matters. Placement comes first; the colliders may then mark compounds for
    // rebuilding; each body rebuilds, takes its parameters (inertia needs the shape), enters the
    // world (group and mask need the kind) and gets its pose last.
    void Sync(bool placement) {
        // A new parent sends no notice, so a step asks for a full placement check, while queries
        // make do with the flag.
        if (placement || structureDirty) RefreshPlacement();
        for (ColliderSlot* s : colliders) {
            // A trigger flag flipped by game code moves the collider to another structure.
            if (s->owner->isTrigger != (s->placement == Placement::Own && s->trigger)) RefreshPlacement();
            if (s->placement == Placement::Own)
                SyncOwn(*s);
            else if (s->placement == Placement::Child)
                SyncChild(*s);
        }
        for (BodySlot* b : bodies) {
            if (b->compoundDirty) RebuildCompound(*b);
            ApplyParams(*b);
            if (!b->inBullet) AddToBullet(*b);
            SyncBodyPose(*b);
        }
    }

    // Placement only, for queries that do not take poses.
    void SyncStructure() {
        // Bodies go through the same steps as in Sync, so one added since the last step can be hit
        // by a ray. Colliders that keep their place are not checked for movement.
        if (!structureDirty) return;
        RefreshPlacement();
        for (BodySlot* b : bodies) {
            if (b->compoundDirty) RebuildCompound(*b);
            ApplyParams(*b);
            if (!b->inBullet) AddToBullet(*b);
            SyncBodyPose(*b);
        }
    }

    // Kinematic bodies are left out because their transforms lead and Bullet follows; sleeping
    // ones have not moved.
    void WriteBack() {
        for (BodySlot* b : bodies) {
            if (!b->inBullet || b->kinematicApplied || !b->body->isActive()) continue;
            const btTransform& pose = b->body->getWorldTransform();
            Transform& t = *b->tf;
            t.SetPosition(FromBt(pose.getOrigin()));
            t.SetRotation(FromBt(pose.getRotation()));
            // Read back: the next comparison sees a change only when game code moves it.
            b->posIn = t.Position();
            b->rotIn = t.Rotation();
            StoreChain(b->chain, &t);
        }
        // Triggers riding on moving bodies follow them.
        for (ColliderSlot* s : colliders)
            if (s->placement == Placement::Own && s->attached) SyncOwn(*s);
    }

    // Bullet reports a child index for a compound and -1 for a plain shape. A body with one
    // collider can be answered without an index; with several and no valid index the answer is
    // null.
    static ColliderSlot* ColliderOf(const btCollisionObject* o, int index) {
        // The index is ignored here, as for a mesh it tells a triangle, not a collider.
        if (o->getUserIndex() == kTagCollider) return static_cast<ColliderSlot*>(o->getUserPointer());
        if (o->getUserIndex() != kTagBody) return nullptr;
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        if (index >= 0 && static_cast<size_t>(index) < b->compoundChildren.size())
            return b->compoundChildren[static_cast<size_t>(index)];
        return b->compoundChildren.size() == 1 ? b->compoundChildren.front() : nullptr;
    }

    static bool IsTriggerObject(const btCollisionObject* o) {
        return o->getUserIndex() == kTagCollider && static_cast<ColliderSlot*>(o->getUserPointer())->trigger;
    }

    // Trigger overlaps come from the contacts of the last step's collision pass: a pair with a
    // trigger and a penetrating contact overlaps. There is no exit event: sets are compared.
    std::vector<Overlap> CurrentOverlaps() {
        std::vector<Overlap> now;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!IsTriggerObject(a) && !IsTriggerObject(b)) continue;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                // Bullet keeps contacts for shapes that are merely near; a negative distance means
                // they really overlap.
                if (pt.getDistance() >= 0.0f) continue;
                ColliderSlot* ca = ColliderOf(a, pt.m_index0);
                ColliderSlot* cb = ColliderOf(b, pt.m_index1);
                if (!ca || !cb || ca == cb) continue;
                // One side must move with a body, and a body does not trigger on itself.
                if (ca->attached == cb->attached) continue;
                // The lower id goes first, so a pair has one form whichever way round Bullet
                // reports it.
                if (ca->owner->InstanceId() > cb->owner->InstanceId()) std::swap(ca, cb);
                now.push_back({ca->owner->InstanceId(), cb->owner->InstanceId(), ca->owner, cb->owner});
            }
        }
        // A pair can have several contacts, hence the duplicates. Sorting puts them side by side
        // and gives the order the set comparison needs.
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end(),
                              [](const Overlap& x, const Overlap& y) { return x.a == y.a && x.b == y.b; }),
                  now.end());
        return now;
    }

    // Tells the collider's own object and, when it is another one, the object of its body. If they
    // are the same, it is told once.
    static void DeliverExit(Collider& self, Collider& other) {
        GameObject* targets[2] = {&self.gameObject(), nullptr};
        if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
            targets[1] = &rb->gameObject();
        for (GameObject* go : targets) {
            if (!go) continue;
            // Copied: a hook may add components to the object.
            std::vector<Component*> comps;
            for (const auto& c : go->Components()) comps.push_back(c.get());
            for (Component* c : comps)
                if ((c->Type().hooks & kHookOnTriggerExit) && c->IsAlive() && c->IsActiveAndEnabled())
                    c->OnTriggerExit(other);
        }
    }

    // An exit is a pair in the last set that is missing from the new one: {1-2, 1-3} followed by
    // {1-3} reports 1-2.
    void ReportTriggerExits() {
        std::vector<Overlap> now = CurrentOverlaps();
        std::vector<Overlap> exits;
        std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exits));
        // Stored before the hooks run, so a hook that removes a collider takes it out of the new
        // set, while the exits to report stay as they are.
        overlaps = std::move(now);
        for (const Overlap& e : exits) {
            Collider* a = e.ca.Get();
            Collider* b = e.cb.Get();
            if (!a || !b) continue;
            DeliverExit(*a, *b);
            // The first hook may have destroyed either collider, so both are looked up again
            // before the other side is told.
            if (e.ca.Get() && e.cb.Get()) DeliverExit(*b, *a);
        }
    }

    // Exact ray tests in the shape's own frame; a ray starting inside reports no hit.
    static bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
        // A start on the surface counts as inside too.
        if (std::fabs(o.x()) <= h.x() && std::fabs(o.y()) <= h.y() && std::fabs(o.z()) <= h.z()) return false;
        float tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
        int axis = -1;
        float sign = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (std::fabs(o[i]) > h[i]) return false;
                continue;
            }
            // Distances to the two faces across this axis. From x = -3 along +x at a half extent
            // of 1 they are 2 and 4.
            float a = (-h[i] - o[i]) / d[i];
            float b = (h[i] - o[i]) / d[i];
            float s = -1.0f;  // entering through the negative face
            // Going in the negative direction the ray meets the positive face first, so the normal
            // flips.
            if (a > b) {
                std::swap(a, b);
                s = 1.0f;
            }
            // The ray is inside once it has passed the last of its near faces, so the largest near
            // distance is the hit and its face gives the normal.
            if (a > tNear) {
                tNear = a;
                axis = i;
                sign = s;
            }
            tFar = std::min(tFar, b);
            // Either it leaves one pair of faces before it enters another, or the box lies behind
            // the start.
            if (tNear > tFar || tFar < 0) return false;
        }
        if (axis < 0 || tNear < 0) return false;
        t = tNear;
        n = btVector3(0, 0, 0);
        n[axis] = sign;
        return true;
    }

    // Solves the quadratic with a leading term of 1, so the direction must have length 1. From x =
    // -5 along +x at a ball of radius 1 in the origin: b = -5, cc = 24, disc = 1, hit = 4.
    static bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
        btVector3 oc = o - c;
        float b = oc.dot(d);
        float cc = oc.length2() - r * r;
        if (cc <= 0) return false;
        float disc = b * b - cc;
        if (disc < 0) return false;
        float hit = -b - std::sqrt(disc);
        if (hit < 0) return false;
        t = hit;
        return true;
    }

    // Takes the nearest of three hits: the side and the two end spheres. The inner half of an end
    // sphere lies within the capsule, so a ray from outside meets the true surface no later than
    // that.
    static bool RayCapsule(const btVector3& o, const btVector3& d, int axis, float half, float r, float& t,
                           btVector3& n) {
        btVector3 ax(0, 0, 0);
        ax[axis] = 1.0f;
        btVector3 p0 = -ax * half, p1 = ax * half;
        // Inside: nearer than r to the core segment.
        float along = std::clamp(o[axis], -half, half);
        if ((o - ax * along).length2() <= r * r) return false;
        float best = BT_LARGE_FLOAT;
        btVector3 bestN(0, 0, 0);
        // The side: an infinite cylinder, kept where the hit lies between the caps.
        btVector3 dPerp = d - ax * d[axis];
        btVector3 oPerp = o - ax * o[axis];
        float a = dPerp.length2();
        // Along the axis the side cannot be entered, so the end spheres decide.
        if (a > 1e-12f) {
            float b = oPerp.dot(dPerp);
            float c = oPerp.length2() - r * r;
            // Across the axis the direction is shorter than 1, so unlike in RaySphere its squared
            // length stays in the formula.
            float disc = b * b - a * c;
            if (disc >= 0) {
                float hit = (-b - std::sqrt(disc)) / a;
                float y = o[axis] + d[axis] * hit;
                if (hit >= 0 && y >= -half && y <= half) {
                    best = hit;
                    // The vector from the axis to the hit has length r, so dividing gives the
                    // normal.
                    bestN = (oPerp + dPerp * hit) / r;
                }
            }
        }
        for (const btVector3& cap : {p0, p1}) {
            float hit;
            if (RaySphere(o, d, cap, r, hit) && hit < best) {
                best = hit;
                bestN = (o + d * hit - cap) / r;
            }
        }
        if (best == BT_LARGE_FLOAT) return false;
        t = best;
        n = bestN.normalized();
        return true;
    }

    // Leaves meshes and hulls to Bullet's own ray test, after cutting the ray to the shape's
    // bounds.
    static bool RayMesh(const ColliderSlot& s, const btCollisionObject* obj, const btTransform& pose,
                        const btVector3& o, const btVector3& d, float maxDist, float& t, btVector3& n) {
        btVector3 mn, mx;
        s.shape->getAabb(pose, mn, mx);
        float t0 = 0, t1 = maxDist;
        if (!ClipToBox(o, d, mn, mx, t0, t1)) return false;
        // A short segment around the shape keeps Bullet's fractions precise.
        t0 = std::max(0.0f, t0 - 1e-3f);
        // Widened a little at both ends, so that a face lying exactly on the bounds is not cut
        // off.
        t1 = std::min(maxDist, t1 + 1e-3f);
        if (t1 <= t0) return false;
        btVector3 from = o + d * t0, to = o + d * t1;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        // Triangles seen from behind do not count, so a ray starting inside a closed triangle mesh
        // does not hit it on the way out.
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), s.shape.get(), pose, cb);
        if (!cb.hasHit()) return false;
        // From a fraction of the short segment back to a distance from the ray's start: 0.5
        // between 10 and 12 is 11.
        t = t0 + cb.m_closestHitFraction * (t1 - t0);
        n = cb.m_hitNormalWorld.normalized();
        return true;
    }

    static bool RayCollider(const ColliderSlot& s, const btCollisionObject* obj, const btTransform& pose,
                            const btVector3& o, const btVector3& d, float maxDist, float& t, btVector3& n) {
        if (!s.shape) return false;
        if (s.kind == ShapeKind::Mesh) return RayMesh(s, obj, pose, o, d, maxDist, t, n);
        const btMatrix3x3& basis = pose.getBasis();
        // A vector times the matrix applies the inverse rotation. The pose holds no scale, so
        // distances in the shape's frame are world distances and t needs no converting.
        btVector3 lo = (o - pose.getOrigin()) * basis;
        btVector3 ld = d * basis;
        btVector3 ln;
        bool hit = false;
        switch (s.kind) {
            case ShapeKind::Box: hit = RayBox(lo, ld, s.halfExtents, t, ln); break;
            case ShapeKind::Sphere:
                hit = RaySphere(lo, ld, btVector3(0, 0, 0), s.radius, t);
                if (hit) ln = (lo + ld * t).normalized();
                break;
            case ShapeKind::Capsule: hit = RayCapsule(lo, ld, s.axis, s.halfSegment, s.radius, t, ln); break;
            case ShapeKind::Mesh: break;
        }
        if (!hit || t > maxDist) return false;
        // The normal goes back into world space with the rotation alone.
        n = basis * ln;
        return true;
    }

    // Visits the objects whose bounds the ray crosses and tests their colliders exactly.
    struct RayVisitor final : btBroadphaseRayCallback {
        btVector3 o, d;
        float maxDist;
        bool triggers;
        bool all;
        std::vector<Hit> hits;

        // Bounds are a rough test, so the colliders of an object are tried one by one. Those in a
        // compound are solid, which is why the trigger choice is looked at just for own objects.
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (obj->getUserIndex() == kTagBody) {
                auto* b = static_cast<const BodySlot*>(obj->getUserPointer());
                const btTransform& bodyPose = obj->getWorldTransform();
                for (size_t i = 0; i < b->compoundChildren.size(); ++i)
                    Test(*b->compoundChildren[i], obj, bodyPose * b->compound->getChildTransform(static_cast<int>(i)));
            } else if (obj->getUserIndex() == kTagCollider) {
                auto* s = static_cast<const ColliderSlot*>(obj->getUserPointer());
                if (!s->trigger || triggers) Test(*s, obj, obj->getWorldTransform());
            }
            return true;
        }

        void Test(const ColliderSlot& s, const btCollisionObject* obj, const btTransform& pose) {
            float t = 0;
            btVector3 n;
            if (!RayCollider(s, obj, pose, o, d, maxDist, t, n)) return;
            if (all) {
                hits.push_back({const_cast<ColliderSlot*>(&s), t, n});
            } else if (hits.empty() || t < hits.front().t) {
                hits.assign(1, {const_cast<ColliderSlot*>(&s), t, n});
                maxDist = t;  // farther colliders cannot win any more
            }
        }
    };

    // Brings the world up to date, narrows the ray, lets the broadphase find candidates and
    // gathers exact hits: the nearest one, or with all set the whole list in order of distance.
    std::vector<Hit> CastRay(const Ray& ray, float maxDistance, QueryTriggers triggers, bool all) {
        if (autoSync)
            Sync(false);
        else
            SyncStructure();
        Vector3 dir = ray.direction.Normalized();
        // Written as a negation so that a distance that is not a number is refused as well as a
        // negative one.
        if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return {};
        RayVisitor v;
        v.o = ToBt(ray.origin);
        v.d = ToBt(dir);
        v.triggers = triggers == QueryTriggers::Collide;
        v.all = all;
        // Only the stretch of the ray inside the world's bounds can hit anything.
        btVector3 wmin, wmax;
        broadphase.getBroadphaseAabb(wmin, wmax);
        // Widened: flat worlds (a lone floor) would clip the ray to nothing.
        wmin -= btVector3(1, 1, 1);
        wmax += btVector3(1, 1, 1);
        // An infinite distance is cut to a large finite one, which keeps the sums below finite.
        float t0 = 0, t1 = std::min(maxDistance, BT_LARGE_FLOAT);
        if (!ClipToBox(v.o, v.d, wmin, wmax, t0, t1)) return {};
        // Measured from the ray's real start, not from where it enters the world's bounds, as the
        // exact tests use the real start too.
        v.maxDist = std::min(maxDistance, t1);
        btVector3 from = v.o + v.d * t0, to = v.o + v.d * t1;
        for (int i = 0; i < 3; ++i) {
            // The broadphase does not work these out by itself; its box test reads the inverse
            // direction and the signs from the callback. A large number stands in for dividing by
            // zero.
            v.m_rayDirectionInverse[i] = v.d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / v.d[i];
            v.m_signs[i] = v.m_rayDirectionInverse[i] < 0.0f;
        }
        // The length of the stretch between the two points, not the distance from the ray's start.
        v.m_lambda_max = t1 - t0;
        broadphase.rayTest(from, to, v);
        if (all)
            std::sort(v.hits.begin(), v.hits.end(), [](const Hit& x, const Hit& y) {
                if (x.t != y.t) return x.t < y.t;
                // The lower id goes first at equal distances, so the order does not depend on how
                // the broadphase walks its tree.
                return x.slot->owner->InstanceId() < y.slot->owner->InstanceId();
            });
        // The list is a member of a local object, so without the move it would be copied.
        return std::move(v.hits);
    }

    static RaycastHit ToHit(const Ray& ray, const Hit& h) {
        RaycastHit out;
        out.collider = h.slot->owner;
        out.rigidbody = h.slot->attached;
        out.distance = h.t;
        // The direction is normalised as in the cast, since the distance is in world units
        // whatever the length of the given direction.
        out.point = ray.origin + ray.direction.Normalized() * h.t;
        out.normal = FromBt(h.normal);
        return out;
    }

    // A copy of the module's public flag, taken anew by the step and by each ray query.
    bool autoSync = true;
};

// Defined after Impl, as owning it through a unique pointer needs the whole type here and in the
// destructor.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnSimulate(float step) {
    impl_->step = step;
    impl_->autoSync = autoSyncTransforms;
    impl_->Sync(true);
    // With a substep count of zero Bullet takes the given time as a single step and carries no
    // remainder over to the next call.
    impl_->world.stepSimulation(step, 0, step);
    impl_->WriteBack();
}

// Reads the contacts of the step just taken, so it belongs after OnSimulate. The hooks run here,
// when all transforms have been written back.
void PhysicsWorld::OnAfterSimulate() { impl_->ReportTriggerExits(); }

Vector3 PhysicsWorld::Gravity() const { return impl_->gravity; }
// Bodies take the new value at the next sync, which wakes those whose gravity changes.
void PhysicsWorld::SetGravity(Vector3 g) { impl_->gravity = g; }

// When nothing is hit, the caller's hit stays as it was.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    impl_->autoSync = autoSyncTransforms;
    auto hits = impl_->CastRay(ray, maxDistance, triggers, false);
    if (hits.empty()) return false;
    hit = Impl::ToHit(ray, hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, QueryTriggers triggers) {
    impl_->autoSync = autoSyncTransforms;
    auto hits = impl_->CastRay(ray, maxDistance, triggers, true);
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(Impl::ToHit(ray, h));
    return out;
}

// Takes moved transforms in at once, whatever the automatic setting says.
void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }

size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::Add(Collider& c) { impl_->AddCollider(*c.slot_); }
void PhysicsWorld::Remove(Collider& c) { impl_->RemoveCollider(*c.slot_); }
void PhysicsWorld::Add(Rigidbody& b) { impl_->AddBody(*b.slot_); }
void PhysicsWorld::Remove(Rigidbody& b) { impl_->RemoveBody(*b.slot_); }

// Creates the physics module of the current engine at first use, so even a query can be what
// brings it into being.
PhysicsWorld& Physics::World() { return Engine::Current().GetOrAddModule<PhysicsWorld>(); }

Vector3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(Vector3 g) { World().SetGravity(g); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    return World().Raycast(Ray(origin, direction), hit, maxDistance, triggers);
}
// For callers who want just yes or no; the hit is found all the same and dropped.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, QueryTriggers triggers) {
    RaycastHit hit;
    return World().Raycast(Ray(origin, direction), hit, maxDistance, triggers);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    return World().Raycast(ray, hit, maxDistance, triggers);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, QueryTriggers triggers) {
    RaycastHit hit;
    return World().Raycast(ray, hit, maxDistance, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            QueryTriggers triggers) {
    return World().RaycastAll(Ray(origin, direction), maxDistance, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, QueryTriggers triggers) {
    return World().RaycastAll(ray, maxDistance, triggers);
}
void Physics::SyncTransforms() { World().SyncTransforms(); }
bool Physics::AutoSyncTransforms() { return World().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool on) { World().autoSyncTransforms = on; }

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

// The body's transform comes before the collider's, so for a collider on a child object this is
// not the transform of gameObject().
Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

// The shape is fixed for the life of the component. The kind is converted by number, and the casts
// to the concrete collider types in FieldsOf and BuildShape rely on it being right.
Collider::Collider(Shape shape) : slot_(std::make_unique<detail::ColliderSlot>()) {
    slot_->owner = this;
    slot_->kind = static_cast<ShapeKind>(static_cast<int>(shape));
}

// The world holds the slot's address, so it has to let go before the slot is freed. After a
// disable the world pointer is null and nothing happens.
Collider::~Collider() {
    if (slot_->world) slot_->world->RemoveCollider(*slot_);
}

// Looks the hierarchy up as it is now, unlike the slot's own record, which is as fresh as the last
// placement. Disabled bodies are passed over and the search goes on upwards.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { gameObject().GetEngine().GetOrAddModule<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (slot_->world) slot_->world->RemoveCollider(*slot_);
}

void Collider::OnDestroy() {
    if (slot_->world) slot_->world->RemoveCollider(*slot_);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center).Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    t.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::SetMesh(std::vector<Vector3> meshVertices, std::vector<int32_t> meshTriangles) {
    vertices = std::move(meshVertices);
    triangles = std::move(meshTriangles);
    // Tells the next sync that the shape is out of date, even if the new mesh has the same sizes.
    ++revision_;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    t.Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
}

// The Bullet body is made here, so the velocity calls below work on a component not yet enabled.
Rigidbody::Rigidbody() : slot_(std::make_unique<detail::BodySlot>(*this)) {}

Rigidbody::~Rigidbody() {
    if (slot_->world) slot_->world->RemoveBody(*slot_);
}

void Rigidbody::OnEnable() { gameObject().GetEngine().GetOrAddModule<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
    if (slot_->world) slot_->world->RemoveBody(*slot_);
}

void Rigidbody::OnDestroy() {
    if (slot_->world) slot_->world->RemoveBody(*slot_);
}

Vector3 Rigidbody::velocity() const { return FromBt(slot_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 v) {
    btRigidBody& b = *slot_->body;
    // Uses the constraints as they are now, so speed along a frozen axis is dropped even before
    // the next step takes them over.
    b.setLinearVelocity(ToBt(v) * LinearFactorOf(constraints));
    if (!isKinematic) b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(slot_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    btRigidBody& b = *slot_->body;
    b.setAngularVelocity(ToBt(w) * AngularFactorOf(constraints));
    if (!isKinematic) b.activate(true);
}

// Force and Acceleration gather in Bullet until the next step; Impulse and VelocityChange alter
// the velocity at once. Kinematic bodies ignore them all.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody& b = *slot_->body;
    btVector3 f = ToBt(force);
    btVector3 factor = LinearFactorOf(constraints);
    // The fields may have changed since the last step; forces use them as they are now.
    b.setLinearFactor(factor);
    // At least the mass ApplyParams would use, so dividing by it holds for a mass of zero too.
    float m = std::max(mass, kMinMass);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        case ForceMode::Acceleration: b.applyCentralForce(f * m); break;
        // An impulse of 10 on mass 2 adds a speed of 5. The factor is applied by hand here, as
        // setting a velocity skips the one Bullet uses for forces.
        case ForceMode::Impulse: b.setLinearVelocity(b.getLinearVelocity() + f * factor / m); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f * factor); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody& b = *slot_->body;
    btVector3 tq = ToBt(torque);
    btVector3 factor = AngularFactorOf(constraints);
    b.setAngularFactor(factor);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(tq); break;
        case ForceMode::Acceleration: {
            btVector3 inv = b.getInvInertiaDiagLocal();
            // Turns the stored inverse inertia back, leaving zero for an axis that cannot turn.
            btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
            const btMatrix3x3& r = b.getWorldTransform().getBasis();
            // Inertia is known along the body's own axes, so the wanted acceleration is turned
            // into that frame, scaled and turned back. About an axis with inertia 0.2, an
            // acceleration of 5 needs a torque of 1.
            b.applyTorque(r * (inertia * (tq * r)));
            break;
        }
        case ForceMode::Impulse: b.applyTorqueImpulse(tq); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + tq * factor); break;
    }
    b.activate(true);
}

// The velocities are cleared first, so the body does not resume its old motion when it wakes.
void Rigidbody::Sleep() {
    btRigidBody& b = *slot_->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    if (!isKinematic) b.setActivationState(ISLAND_SLEEPING);
}

// Kinematic bodies are kept awake by their own state and are left alone.
void Rigidbody::WakeUp() {
    if (!isKinematic) slot_->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return slot_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

// Just the concrete types are registered; Collider itself is a base and its fields are listed by
// each of them.
void RegisterPhysicsTypes() {
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<MeshCollider>("MeshCollider");
    TypeRegistry::Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
