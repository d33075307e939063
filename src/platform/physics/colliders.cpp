// Colliders: their shapes, which Bullet structure holds each, and the collider components.

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"

namespace engine {

// Takes note of the collider without building anything: its shape and Bullet object come when
// RefreshPlacement next runs. A slot already in a world is left as it is.
void PhysicsWorld::Impl::AddCollider(ColliderSlot& s) {
    if (s.world) return;
    s.world = this;
    s.tf = &s.owner->transform();
    s.placement = Placement::None;
    colliders.push_back(&s);
    structureDirty = true;
}

// Unplace goes first, while the slot still knows its body or object. Clearing the world pointer
// last makes the later calls from OnDisable, OnDestroy and the destructor do nothing.
void PhysicsWorld::Impl::RemoveCollider(ColliderSlot& s) {
    if (s.world != this) return;
    Unplace(s);
    std::erase(colliders, &s);
    // Leaving the world ends its overlaps without an exit, as deactivation does.
    uint64_t id = s.owner->InstanceId();
    std::erase_if(overlaps, [id](const Overlap& o) { return o.a == id || o.b == id; });
    s.world = nullptr;
}

// The whole key of a shape: the collider's fields and its world scale, so scaling a parent also
// makes it differ from what was built.
ShapeInputs PhysicsWorld::Impl::InputsOf(const ColliderSlot& s, bool onBody) {
    ShapeInputs in = FieldsOf(s, onBody);
    in.scale = s.tf->LossyScale();
    return in;
}

ShapeInputs PhysicsWorld::Impl::FieldsOf(const ColliderSlot& s, bool onBody) {
    ShapeInputs in;
    in.valid = true;
    in.convex = onBody;
    switch (s.kind) {
        case ShapeKind::Box: in.size = static_cast<const BoxCollider*>(s.owner)->size; break;
        case ShapeKind::Sphere: in.radius = static_cast<const SphereCollider*>(s.owner)->radius; break;
        case ShapeKind::Capsule: {
            const auto* c = static_cast<const CapsuleCollider*>(s.owner);
            in.radius = c->radius;
            in.height = c->height;
            // A direction outside the three axes goes to the nearest one: 5 acts as 2, and -1 as
            // 0.
            in.axis = std::clamp(c->direction, 0, 2);
            break;
        }
        case ShapeKind::Mesh: {
            const auto* m = static_cast<const MeshCollider*>(s.owner);
            in.meshRevision = m->MeshRevision();
            // On a body a mesh becomes a convex hull whatever its own flag says, because Bullet's
            // triangle tree shape is meant for objects that do not move.
            in.convex = onBody || m->convex;
            break;
        }
    }
    return in;
}

// Leaves the shape null when there is nothing to build from, which callers must check. The inputs
// are recorded even then.
void PhysicsWorld::Impl::BuildShape(ColliderSlot& s, const ShapeInputs& in) {
    // The shape is freed before the triangles it points into.
    s.shape.reset();
    s.mesh.reset();
    s.built = in;
    Vector3 sc = AbsOf(in.scale);
    switch (s.kind) {
        case ShapeKind::Box: {
            // Size (2, 4, 2) at scale (1, -0.5, 1) gives half extents (1, 1, 1); the sign of a
            // scale does not matter to a box.
            Vector3 he = Vector3::Scale(AbsOf(in.size), sc) * 0.5f;
            he = {std::max(he.x, kMinExtent), std::max(he.y, kMinExtent), std::max(he.z, kMinExtent)};
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // Bullet keeps its margin inside the box, so a thin one needs a smaller margin: a
            // least half extent of 0.1 gives 0.025, while 1 keeps 0.04.
            box->setMargin(std::min(0.04f, 0.25f * std::min({he.x, he.y, he.z})));
            s.halfExtents = ToBt(he);
            s.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            s.radius = std::max(std::fabs(in.radius) * std::max({sc.x, sc.y, sc.z}), kMinExtent);
            s.shape = std::make_unique<btSphereShape>(s.radius);
            break;
        }
        case ShapeKind::Capsule: {
            int a = in.axis;
            // The two axes across the capsule, found by wrapping round: for axis 1 they are 2 and
            // 0.
            float radial = std::max(Component3(sc, (a + 1) % 3), Component3(sc, (a + 2) % 3));
            s.axis = a;
            s.radius = std::max(std::fabs(in.radius) * radial, kMinExtent);
            // Height counts the round ends, while Bullet wants the length between their centres.
            // Height 4 and radius 1 at scale 1 give a half of 2, a half segment of 1 and a length
            // of 2; a height below the diameter gives a sphere.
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
            // The signed scale is used here, so a negative one mirrors the mesh.
            for (Vector3 p : m->vertices) v.push_back(ToBt(Vector3::Scale(p, in.scale)));
            if (in.convex) {
                if (v.empty()) break;
                auto hull = std::make_unique<btConvexHullShape>();
                // False puts off the bounds, which are then computed once after the last point.
                for (const btVector3& p : v) hull->addPoint(p, false);
                hull->recalcLocalAabb();
                s.shape = std::move(hull);
                break;
            }
            auto mesh = std::make_unique<btTriangleMesh>();
            const auto n = static_cast<int32_t>(v.size());
            // One or two indices left over at the end are ignored: seven indices make two
            // triangles.
            for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
                int32_t a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                mesh->addTriangle(v[static_cast<size_t>(a)], v[static_cast<size_t>(b)], v[static_cast<size_t>(c)]);
            }
            if (mesh->getNumTriangles() == 0) break;
            // The shape keeps a bare pointer to the triangles, so the slot takes them over and
            // must hold them as long as the shape lives.
            s.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            s.mesh = std::move(mesh);
            break;
        }
    }
}

// The nearest registered body wins, starting with the collider's own object and going up through
// its parents.
BodySlot* PhysicsWorld::Impl::BodyFor(const ColliderSlot& s) const {
    if (bodyOf.empty()) return nullptr;
    for (const Transform* t = s.tf; t; t = t->Parent()) {
        auto it = bodyOf.find(&t->gameObject());
        if (it != bodyOf.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::Impl::RefreshPlacement() {
    // Cleared before the work, because rebuilding a compound on the way may find another change
    // and set it again for the next pass.
    structureDirty = false;
    for (ColliderSlot* s : colliders) {
        BodySlot* want = BodyFor(*s);
        Rigidbody* wantRb = want ? want->owner : nullptr;
        bool trig = s->owner->isTrigger;
        // Three homes are possible: a trigger has its own object even on a body, a solid collider
        // on a body is a child of its compound, and one without a body is a static object.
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
            want->compoundDirty = true;
        } else {
            PlaceOwn(*s, wantRb, trig);
        }
    }
}

// Returns the slot to a state from which either placement can start, and forgets what was last
// seen so that the next check takes the pose anew.
void PhysicsWorld::Impl::Unplace(ColliderSlot& s) {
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

void PhysicsWorld::Impl::PlaceOwn(ColliderSlot& s, Rigidbody* attached, bool trig) {
    s.placement = Placement::Own;
    s.attached = attached;
    s.trigger = trig;
    s.poseKnown = false;
    RebuildOwn(s);
}

void PhysicsWorld::Impl::RebuildOwn(ColliderSlot& s) {
    if (s.object) {
        // Taken out of the world first, because BuildShape frees the shape this object uses.
        world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    BuildShape(s, InputsOf(s, false));
    if (!s.shape) return;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserPointer(&s);
    s.object->setUserIndex(kTagCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    Transform& t = *s.tf;
    // The centre goes through the full transform, scale included, since the object's pose carries
    // position and rotation only.
    s.posIn = t.TransformPoint(s.owner->center);
    s.rotIn = t.Rotation();
    s.poseKnown = true;
    btTransform pose = MakePose(s.posIn, s.rotIn);
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    int group = !s.trigger ? kGroupStatic : (s.attached ? kGroupBodyTrigger : kGroupStaticTrigger);
    int mask = !s.trigger ? kMaskStatic : (s.attached ? kMaskAll : kMaskStaticTrigger);
    world.addCollisionObject(s.object.get(), group, mask);
}

bool PhysicsWorld::Impl::RelativePose(const ColliderSlot& s, const BodySlot& b, Vector3& p, Quaternion& r) {
    const Transform* stop = b.tf;
    p = s.owner->center;
    r = Quaternion::Identity();
    for (const Transform* t = s.tf; t != stop; t = t->Parent()) {
        if (!t) {
            structureDirty = true;  // reparented away from its body since the last placement
            return false;
        }
        // Works from the collider upwards. A centre of (1, 0, 0) under local scale 2 and local
        // position (0, 3, 0), unrotated, becomes (2, 3, 0).
        p = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), p);
        r = t->LocalRotation() * r;
    }
    // A Bullet body has no scale, so its transform's scale goes into the offset: (2, 3, 0) on a
    // body scaled by 2 becomes (4, 6, 0).
    p = Vector3::Scale(stop->LossyScale(), p);
    return true;
}

Collider::Collider(Shape shape) : slot_(std::make_unique<detail::ColliderSlot>()) {
    slot_->owner = this;
    // Converted by number, so both enumerations must list the shapes in the same order.
    slot_->kind = static_cast<ShapeKind>(static_cast<int>(shape));
}

Collider::~Collider() {
    if (slot_->world) slot_->world->RemoveCollider(*slot_);
}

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
    // The revision is what shape building compares; the contents are not looked at for changes.
    ++revision_;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    t.Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
}

}  // namespace engine
