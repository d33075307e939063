// Rigid bodies: compound shapes, mass, drag, gravity and constraints in Bullet; the component.

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/physics/physics_internal.h"

namespace engine {

namespace {

// Per-step factor 1 / (1 + drag * dt), in Bullet's form (1 - d)^dt.
float DampingOf(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Bullet multiplies velocity by (1 - d)^dt each step, so d is solved to give the wanted
    // factor. With drag 1 and dt 0.02 the factor is 1 / 1.02 = 0.980; to the power 50 that is
    // about 0.372, so d is about 0.628.
    float d = 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

// One leaves an axis free and zero blocks it; the result multiplies forces and velocities axis by
// axis.
btVector3 LinearFactorOf(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactorOf(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace

// Only registers the slot and marks everything as out of date; it does not put the body into
// Bullet. A slot that already has a world is left alone.
void PhysicsWorld::Impl::AddBody(BodySlot& b) {
    if (b.world) return;
    b.world = this;
    b.tf = &b.owner->transform();
    b.compoundDirty = true;
    b.poseKnown = false;
    b.paramsKnown = false;
    bodies.push_back(&b);
    // Does not replace an entry, so with two bodies on one object the first one added stands for
    // it until it is removed.
    bodyOf.emplace(&b.owner->gameObject(), &b);
    structureDirty = true;
}

void PhysicsWorld::Impl::RemoveBody(BodySlot& b) {
    // Disabling, destroying and the destructor can each lead here, so a second call must do
    // nothing.
    if (b.world != this) return;
    if (b.inBullet) world.removeRigidBody(b.body.get());
    b.inBullet = false;
    // Runs while the links are still set, and covers both colliders placed in this body and those
    // only attached to it.
    for (ColliderSlot* s : colliders)
        if (s->body == &b || s->attached == b.owner) Unplace(*s);
    b.children.clear();
    b.compoundChildren.clear();
    // The compound must not keep shapes its colliders may free.
    auto empty = std::make_unique<btCompoundShape>(true, 0);
    // The body must point at the new shape before the assignment below frees the old compound.
    b.body->setCollisionShape(empty.get());
    b.compound = std::move(empty);
    b.direct = false;
    std::erase(bodies, &b);
    auto it = bodyOf.find(&b.owner->gameObject());
    if (it != bodyOf.end() && it->second == &b) {
        // Another body on the same object takes over the entry. The removed one has already left
        // the list, so it cannot be picked again.
        bodyOf.erase(it);
        for (BodySlot* other : bodies)
            if (&other->owner->gameObject() == &b.owner->gameObject()) bodyOf.emplace(&b.owner->gameObject(), other);
    }
    b.world = nullptr;
    structureDirty = true;
}

// Takes the body out of Bullet, builds a new compound from its children, swaps the shape and puts
// the body back only if it was in before. The new compound is complete before the body sees it.
void PhysicsWorld::Impl::RebuildCompound(BodySlot& b) {
    bool wasIn = b.inBullet;
    // Bullet holds bounds and contact pairs made with the old shape; removing the body drops them.
    if (wasIn) world.removeRigidBody(b.body.get());
    b.inBullet = false;
    auto fresh = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    b.compoundChildren.clear();
    for (ColliderSlot* c : b.children) {
        ShapeInputs in = InputsOf(*c, true);
        // A shape is kept while the inputs it was built from are the same, so moving a collider
        // alone does not have to rebuild it.
        if (!(in == c->built) || !c->shape) BuildShape(*c, in);
        // Stays -1 for a collider without a shape or a relative pose, which is then left out of
        // the compound.
        c->childIndex = -1;
        if (!c->shape) continue;
        Vector3 p;
        Quaternion r;
        if (!RelativePose(*c, b, p, r)) continue;
        c->posIn = p;
        c->rotIn = r;
        c->poseKnown = true;
        fresh->addChildShape(MakePose(p, r), c->shape.get());
        // Equals the collider's position in compoundChildren, as both lists grow together. Ray
        // casts and ColliderOf use one index for both, so neither may be reordered alone.
        c->childIndex = fresh->getNumChildShapes() - 1;
        b.compoundChildren.push_back(c);
    }
    // A lone collider at the body's origin is the body's shape itself: cheaper contacts.
    b.direct = b.compoundChildren.size() == 1 && b.compoundChildren[0]->posIn == Vector3::Zero() &&
               b.compoundChildren[0]->rotIn == Quaternion::Identity();
    // Set before the move below, which frees the old compound; moving the pointer does not change
    // the new one's address. The compound is kept even when unused by the body, since ray casts
    // and InertiaOf read it.
    b.body->setCollisionShape(b.direct ? b.compoundChildren[0]->shape.get() : fresh.get());
    b.compound = std::move(fresh);
    b.compoundDirty = false;
    b.paramsKnown = false;  // inertia follows the shape
    if (wasIn) AddToBullet(b);
}

void PhysicsWorld::Impl::AddToBullet(BodySlot& b) {
    bool kin = b.owner->isKinematic;
    // The collision group is fixed at the moment of adding, so a change between kinematic and
    // dynamic needs a removal and a new add.
    world.addRigidBody(b.body.get(), kin ? kGroupKinematic : kGroupDynamic, kin ? kMaskKinematic : kMaskAll);
    b.inBullet = true;
}

btVector3 PhysicsWorld::Impl::InertiaOf(const BodySlot& b, float mass) {
    btVector3 inertia(0, 0, 0);
    const btCompoundShape& c = *b.compound;
    // A compound takes its inertia from its bounding box, so a lone centred child is asked itself.
    // For a ball of mass 1 and radius 0.5 that gives 0.1 instead of about 0.17.
    if (c.getNumChildShapes() == 1 && c.getChildTransform(0).getOrigin().length2() < 1e-12f)
        c.getChildShape(0)->calculateLocalInertia(mass, inertia);
    else if (c.getNumChildShapes() > 0)
        c.calculateLocalInertia(mass, inertia);
    if (inertia.x() <= 0 || inertia.y() <= 0 || inertia.z() <= 0) {
        float i = 0.1f * mass;  // a solid ball of radius 0.5
        inertia = btVector3(i, i, i);
    }
    return inertia;
}

// Compares the public fields with the values last applied and passes on only what differs, so the
// fields can be written freely between steps. With paramsKnown false, everything is applied.
void PhysicsWorld::Impl::ApplyParams(BodySlot& b) {
    Rigidbody& r = *b.owner;
    btRigidBody& body = *b.body;
    bool kin = r.isKinematic;
    // Bullet treats a mass of zero as immovable, so a dynamic body needs a positive one.
    float mass = std::max(r.mass, kMinMass);
    bool changedKind = !b.paramsKnown || kin != b.kinematicApplied;
    if (changedKind || mass != b.massApplied) {
        // A new mass alone can be set in place; a new kind cannot, because the group and mask
        // depend on it.
        bool readd = b.inBullet && changedKind;
        if (readd) {
            world.removeRigidBody(b.body.get());
            b.inBullet = false;
        }
        if (kin) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            // A kinematic body is moved from outside, so it must not fall asleep.
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(mass, InertiaOf(b, mass));
            if (changedKind) {
                // A plain state change is ignored while deactivation is disabled, so leaving the
                // kinematic state has to force it.
                body.forceActivationState(ACTIVE_TAG);
                body.setDeactivationTime(0);
            }
        }
        // setMassProps changes only the local inertia; this brings the world-space one in line.
        body.updateInertiaTensor();
        b.kinematicApplied = kin;
        b.massApplied = mass;
        // Bullet keeps gravity as a force scaled by the mass it had when set.
        b.gravityApplied = btVector3(BT_LARGE_FLOAT, 0, 0);
        // Comes before the gravity check, because adding a body can give it the Bullet world's own
        // gravity, which the setGravity below then replaces.
        if (readd) AddToBullet(b);
    }
    btVector3 g = (r.useGravity && !kin) ? ToBt(gravity) : btVector3(0, 0, 0);
    if (g != b.gravityApplied) {
        body.setGravity(g);
        // A resting body would not notice the change in its sleep. On a full apply the activation
        // state was already set above.
        if (!kin && b.paramsKnown) body.activate(true);
        b.gravityApplied = g;
    }
    if (!b.paramsKnown || r.drag != b.dragApplied || r.angularDrag != b.angularDragApplied ||
        step != b.dampStepApplied) {
        // The converted drag depends on the step length, so a new step needs a new value even when
        // the drag is the same.
        body.setDamping(DampingOf(r.drag, step), DampingOf(r.angularDrag, step));
        b.dragApplied = r.drag;
        b.angularDragApplied = r.angularDrag;
        b.dampStepApplied = step;
    }
    if (!b.paramsKnown || r.constraints != b.constraintsApplied) {
        btVector3 lf = LinearFactorOf(r.constraints), af = AngularFactorOf(r.constraints);
        body.setLinearFactor(lf);
        body.setAngularFactor(af);
        // The factors act on forces and impulses only, so speed already there on a frozen axis is
        // removed by hand: (3, 2, 0) with X frozen becomes (0, 2, 0).
        body.setLinearVelocity(body.getLinearVelocity() * lf);
        body.setAngularVelocity(body.getAngularVelocity() * af);
        b.constraintsApplied = r.constraints;
    }
    // Set last, since the checks above still need the old value.
    b.paramsKnown = true;
}

Rigidbody::Rigidbody() : slot_(std::make_unique<detail::BodySlot>(*this)) {}

// The world keeps plain pointers to the slot, so it must let go before the slot is freed.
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
    // Uses the constraints as they are now, not as last applied, so a frozen axis gets no speed
    // even for one step.
    b.setLinearVelocity(ToBt(v) * LinearFactorOf(constraints));
    if (!isKinematic) b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(slot_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    btRigidBody& b = *slot_->body;
    b.setAngularVelocity(ToBt(w) * AngularFactorOf(constraints));
    if (!isKinematic) b.activate(true);
}

// Force and Acceleration add up until the next step, while Impulse and VelocityChange alter the
// velocity at once. With mass 2 and a vector of 10 along x, Impulse adds 5 to the speed,
// VelocityChange adds 10, and Acceleration applies a force of 20.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody& b = *slot_->body;
    btVector3 f = ToBt(force);
    btVector3 factor = LinearFactorOf(constraints);
    // The fields may have changed since the last step; forces use them as they are now.
    b.setLinearFactor(factor);
    float m = std::max(mass, kMinMass);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        case ForceMode::Acceleration: b.applyCentralForce(f * m); break;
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
            // Bullet stores the inverse, where zero means no rotation about that axis; it stays
            // zero here instead of being divided by.
            btVector3 inv = b.getInvInertiaDiagLocal();
            btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
            const btMatrix3x3& r = b.getWorldTransform().getBasis();
            // Inertia is known in the body's frame, so the wanted acceleration is turned into it,
            // scaled, and turned back. Unrotated, with 0.1 about y, an acceleration of 5 needs a
            // torque of 0.5.
            b.applyTorque(r * (inertia * (tq * r)));
            break;
        }
        case ForceMode::Impulse: b.applyTorqueImpulse(tq); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + tq * factor); break;
    }
    b.activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody& b = *slot_->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body is kept out of this, as its state must stay the one that disables sleeping.
    if (!isKinematic) b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!isKinematic) slot_->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return slot_->body->getActivationState() == ISLAND_SLEEPING; }

// Values written through these fields need no setter, because ApplyParams finds the differences
// itself.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
