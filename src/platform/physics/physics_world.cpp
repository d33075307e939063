// The world's step: poses taken from transforms, one Bullet step, moving bodies written back.

#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"

namespace engine {

// Bullet's world gravity stays zero for good. SetGravity only stores its vector, and bodies
// receive it through ApplyParams at a later sync.
PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, 0, 0));  // bodies carry their own gravity
}

// The slots belong to the components and can outlive the world, so each is taken out of Bullet and
// loses its back pointer here, while the Bullet world still exists.
PhysicsWorld::Impl::~Impl() {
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

// Checks run from cheap to costly: the collider's fields and the local values up the parent chain,
// then the shape inputs, then the composed world pose. A collider at rest stops at the first.
void PhysicsWorld::Impl::SyncOwn(ColliderSlot& s) {
    const Transform& tr = *s.tf;
    ShapeInputs fields = FieldsOf(s, false);
    if (s.seen && fields == s.fieldsSeen && s.owner->center == s.centerSeen && ChainUnchanged(s.chain, &tr))
        return;
    s.fieldsSeen = fields;
    s.centerSeen = s.owner->center;
    StoreChain(s.chain, &tr);
    s.seen = true;
    // Scale is not among the fields compared above; a scale change shows up through the chain and
    // leads to a rebuild here.
    if (!(InputsOf(s, false) == s.built)) {
        RebuildOwn(s);
        return;
    }
    if (!s.object) return;
    Transform& t = *s.tf;
    Vector3 p = t.TransformPoint(s.owner->center);
    Quaternion q = t.Rotation();
    // Local values can change while the world pose stays equal, for instance when parent and child
    // move by opposite amounts. Bullet is then left alone.
    if (s.poseKnown && p == s.posIn && q == s.rotIn) return;
    s.posIn = p;
    s.rotIn = q;
    s.poseKnown = true;
    btTransform pose = MakePose(p, q);
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(s.object.get());
}

// Works in the body's frame, so a moving body alone changes nothing here. Changes that need a new
// shape only mark the compound dirty; Sync rebuilds it in its body loop.
void PhysicsWorld::Impl::SyncChild(ColliderSlot& s) {
    BodySlot& b = *s.body;
    if (b.compoundDirty) return;
    if (!(InputsOf(s, true) == s.built)) {
        b.compoundDirty = true;
        return;
    }
    if (s.childIndex < 0) return;
    Vector3 p;
    Quaternion r;
    if (!RelativePose(s, b, p, r)) return;
    if (p == s.posIn && r == s.rotIn) return;
    // With a direct shape the body uses the child's shape itself, so there is no compound child
    // whose offset could be moved.
    if (b.direct) {
        b.compoundDirty = true;
        return;
    }
    s.posIn = p;
    s.rotIn = r;
    b.compound->updateChildTransform(s.childIndex, MakePose(p, r), true);
    // The body may not have moved itself, so this flag makes SyncBodyPose refresh its bounds
    // anyway.
    b.aabbDirty = true;
}

void PhysicsWorld::Impl::SyncBodyPose(BodySlot& b) {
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
            // On the first pose there is no earlier one to measure from; setting both keeps the
            // body from gaining a velocity out of a stale pose.
            if (!b.poseKnown) body.setInterpolationWorldTransform(pose);
        } else {
            body.setCenterOfMassTransform(pose);
            // A sleeping body would otherwise hang where game code put it, as Bullet does not
            // simulate it.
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

// Colliders go before bodies because SyncChild may mark a compound dirty. For each body,
// parameters come before the pose, which depends on kinematicApplied.
void PhysicsWorld::Impl::Sync(bool placement) {
    if (placement || structureDirty) RefreshPlacement();
    // RefreshPlacement can run inside this loop, so it must not add to or remove from the
    // colliders list.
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

void PhysicsWorld::Impl::SyncStructure() {
    if (!structureDirty) return;
    RefreshPlacement();
    for (BodySlot* b : bodies) {
        if (b->compoundDirty) RebuildCompound(*b);
        ApplyParams(*b);
        if (!b->inBullet) AddToBullet(*b);
        SyncBodyPose(*b);
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodySlot* b : bodies) {
        // Sleeping bodies are skipped, which leaves their transforms and stored chains untouched.
        if (!b->inBullet || b->kinematicApplied || !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = *b->tf;
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // Read back: the next comparison sees a change only when game code moves it.
        b->posIn = t.Position();
        b->rotIn = t.Rotation();
        // Without the fresh chain and pose, the next SyncBodyPose would take this write for a move
        // by game code and wake the body every step.
        StoreChain(b->chain, &t);
    }
    // Triggers riding on moving bodies follow them.
    for (ColliderSlot* s : colliders)
        if (s->placement == Placement::Own && s->attached) SyncOwn(*s);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnSimulate(float step) {
    impl_->step = step;
    impl_->autoSync = autoSyncTransforms;
    impl_->Sync(true);
    // Zero substeps makes Bullet advance once by exactly this step, with no leftover time carried
    // over or interpolated.
    impl_->world.stepSimulation(step, 0, step);
    impl_->WriteBack();
}

Vector3 PhysicsWorld::Gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vector3 g) { impl_->gravity = g; }

// Passing false re-examines placement only if the structure is marked dirty or a trigger flag has
// flipped.
void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }

size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::Add(Collider& c) { impl_->AddCollider(*c.slot_); }
void PhysicsWorld::Remove(Collider& c) { impl_->RemoveCollider(*c.slot_); }
void PhysicsWorld::Add(Rigidbody& b) { impl_->AddBody(*b.slot_); }
void PhysicsWorld::Remove(Rigidbody& b) { impl_->RemoveBody(*b.slot_); }

// The first call creates the world, so even reading the gravity adds the module to the engine.
PhysicsWorld& Physics::World() { return Engine::Current().GetOrAddModule<PhysicsWorld>(); }

Vector3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(Vector3 g) { World().SetGravity(g); }

void Physics::SyncTransforms() { World().SyncTransforms(); }
bool Physics::AutoSyncTransforms() { return World().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool on) { World().autoSyncTransforms = on; }

void RegisterPhysicsTypes() {
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<MeshCollider>("MeshCollider");
    TypeRegistry::Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
