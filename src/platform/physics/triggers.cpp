// Trigger exits: overlaps from the last step's contacts, compared with the step before.

#include <algorithm>
#include <iterator>

#include "platform/physics/physics_internal.h"

namespace engine {

ColliderSlot* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kTagCollider) return static_cast<ColliderSlot*>(o->getUserPointer());
    if (o->getUserIndex() != kTagBody) return nullptr;
    auto* b = static_cast<BodySlot*>(o->getUserPointer());
    // The index in a contact names a child only when the body uses its compound, so it is checked
    // before use.
    if (index >= 0 && static_cast<size_t>(index) < b->compoundChildren.size())
        return b->compoundChildren[static_cast<size_t>(index)];
    // With one child the answer is clear whatever the index; with several, null tells the caller
    // to skip the contact.
    return b->compoundChildren.size() == 1 ? b->compoundChildren.front() : nullptr;
}

bool PhysicsWorld::Impl::IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kTagCollider && static_cast<ColliderSlot*>(o->getUserPointer())->trigger;
}

std::vector<PhysicsWorld::Impl::Overlap> PhysicsWorld::Impl::CurrentOverlaps() {
    std::vector<Overlap> now;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!IsTriggerObject(a) && !IsTriggerObject(b)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points for shapes that are near but apart; only a negative
            // distance is an overlap.
            if (pt.getDistance() >= 0.0f) continue;
            // Looked up for each point, since one manifold can hold contacts of several children
            // of the same compound.
            ColliderSlot* ca = ColliderOf(a, pt.m_index0);
            ColliderSlot* cb = ColliderOf(b, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // One side must move with a body, and a body does not trigger on itself.
            if (ca->attached == cb->attached) continue;
            // The lower id goes first, so a pair compares equal whichever way round Bullet reports
            // it.
            if (ca->owner->InstanceId() > cb->owner->InstanceId()) std::swap(ca, cb);
            now.push_back({ca->owner->InstanceId(), cb->owner->InstanceId(), ca->owner, cb->owner});
        }
    }
    // Several points can give the same pair; sorting brings them together for unique and gives
    // set_difference the order it needs.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end(),
                          [](const Overlap& x, const Overlap& y) { return x.a == y.a && x.b == y.b; }),
              now.end());
    return now;
}

void PhysicsWorld::Impl::DeliverExit(Collider& self, Collider& other) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    // The body's object is told too, unless it is the collider's own, which would get the call
    // twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    for (GameObject* go : targets) {
        if (!go) continue;
        // Copied: a hook may add components to the object.
        std::vector<Component*> comps;
        for (const auto& c : go->Components()) comps.push_back(c.get());
        // Tested just before each call, because an earlier hook may have disabled a later
        // component.
        for (Component* c : comps)
            if ((c->Type().hooks & kHookOnTriggerExit) && c->IsAlive() && c->IsActiveAndEnabled())
                c->OnTriggerExit(other);
    }
}

void PhysicsWorld::Impl::ReportTriggerExits() {
    std::vector<Overlap> now = CurrentOverlaps();
    std::vector<Overlap> exits;
    // Keeps the pairs that were there before and are gone now: {(3, 7), (3, 9)} followed by {(3,
    // 9)} gives (3, 7).
    std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exits));
    // Stored before any hook runs, so the next comparison starts from this step whatever the hooks
    // do.
    overlaps = std::move(now);
    for (const Overlap& e : exits) {
        Collider* a = e.ca.Get();
        Collider* b = e.cb.Get();
        if (!a || !b) continue;
        DeliverExit(*a, *b);
        // Both are looked up again, as the first delivery may have destroyed either one.
        if (e.ca.Get() && e.cb.Get()) DeliverExit(*b, *a);
    }
}

void PhysicsWorld::OnAfterSimulate() { impl_->ReportTriggerExits(); }

}  // namespace engine
