// Ray casts: exact tests for the primitive shapes, Bullet's for meshes, first hit or all hits.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"

namespace engine {

namespace {

// Entry and exit distances of a ray through a box; false when it misses.
bool ClipToBox(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx, float& t0,
               float& t1) {
    // Narrows the t0..t1 range passed in, so the caller must set both before the call; after false
    // they may be partly narrowed. For example, o.x = -5 and d.x = 1 against -1..1 give a = 4 and
    // b = 6, so a starting range of 0..10 becomes 4..6.
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It either runs outside
        // them all the way, which is a miss, or puts no limit on the range.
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
        // Equal values pass, so a box without depth along the ray, or one touched at an edge,
        // still counts as crossed.
        if (t0 > t1) return false;
    }
    return true;
}

// Visits the objects whose bounds the ray crosses and tests their colliders exactly.
struct RayVisitor final : btBroadphaseRayCallback {
    using Hit = PhysicsWorld::Impl::Hit;

    // World-space origin and unit direction. Every distance below is measured from this origin,
    // not from the clipped start that the broadphase gets.
    btVector3 o, d;
    // Shrinks to the nearest hit so far when one hit is wanted, and stays as set when all are.
    float maxDist;
    bool triggers;
    bool all;
    // Holds at most one entry unless all hits are asked for.
    std::vector<Hit> hits;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex() == kTagBody) {
            auto* b = static_cast<const BodySlot*>(obj->getUserPointer());
            const btTransform& bodyPose = obj->getWorldTransform();
            // The index is good for both lists because RebuildCompound adds a child shape and its
            // collider together. The compound keeps the child poses even while the body uses its
            // only child's shape directly, so the pose is right in that case too.
            for (size_t i = 0; i < b->compoundChildren.size(); ++i)
                Test(*b->compoundChildren[i], obj, bodyPose * b->compound->getChildTransform(static_cast<int>(i)));
        } else if (obj->getUserIndex() == kTagCollider) {
            auto* s = static_cast<const ColliderSlot*>(obj->getUserPointer());
            if (!s->trigger || triggers) Test(*s, obj, obj->getWorldTransform());
        }
        // The search goes on after a hit, since nothing promises that objects come in order of
        // distance and a later one may be nearer.
        return true;
    }

    void Test(const ColliderSlot& s, const btCollisionObject* obj, const btTransform& pose) {
        float t = 0;
        btVector3 n;
        if (!PhysicsWorld::Impl::RayCollider(s, obj, pose, o, d, maxDist, t, n)) return;
        if (all) {
            hits.push_back({const_cast<ColliderSlot*>(&s), t, n});
        } else if (hits.empty() || t < hits.front().t) {
            // Replaces the single entry. At equal distances the collider visited first stays, as
            // only a strictly smaller t gets here.
            hits.assign(1, {const_cast<ColliderSlot*>(&s), t, n});
            maxDist = t;  // farther colliders cannot win any more
        }
    }
};

}  // namespace

// Works in the box's own frame, with the box centred on the origin and h its half sizes. It keeps
// the latest entry and the earliest exit over the three axes; the axis of the latest entry gives
// the face and so the normal. With h = (1, 1, 1), o = (-3, 0.5, 0) and d = (1, 0, 0), the x axis
// gives a = 2 and b = 4, the others set no limit, and the result is t = 2 with normal (-1, 0, 0).
bool PhysicsWorld::Impl::RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
    // A ray that starts inside the box or on its surface does not hit it. The sphere and capsule
    // tests keep the same rule.
    if (std::fabs(o.x()) <= h.x() && std::fabs(o.y()) <= h.y() && std::fabs(o.z()) <= h.z()) return false;
    float tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        float a = (-h[i] - o[i]) / d[i];
        float b = (h[i] - o[i]) / d[i];
        float s = -1.0f;  // entering through the negative face
        if (a > b) {
            std::swap(a, b);
            s = 1.0f;
        }
        // On an exact edge or corner two axes tie, and the lower axis keeps the normal.
        if (a > tNear) {
            tNear = a;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, b);
        // A negative exit means that the box lies wholly behind the start.
        if (tNear > tFar || tFar < 0) return false;
    }
    // The axis is still -1 when every component of the direction counts as zero, and then there is
    // no face to report.
    if (axis < 0 || tNear < 0) return false;
    t = tNear;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Solves the quadratic for a unit direction, so its leading coefficient is 1 and left out; a
// longer or shorter d would give wrong distances. With o = (-5, 0, 0), d = (1, 0, 0), c at zero
// and r = 1, b is -5, cc is 24, disc is 1 and the hit is at 5 - 1 = 4.
bool PhysicsWorld::Impl::RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
    btVector3 oc = o - c;
    float b = oc.dot(d);
    float cc = oc.length2() - r * r;
    if (cc <= 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    // From outside, both roots have the same sign, so a negative nearer root puts the whole sphere
    // behind the start.
    if (hit < 0) return false;
    t = hit;
    return true;
}

// The capsule is centred on the origin of its own frame, with its core running from -half to half
// along the given axis. The result is the nearest of the hits on the side and on the two end
// spheres.
bool PhysicsWorld::Impl::RayCapsule(const btVector3& o, const btVector3& d, int axis, float half, float r, float& t,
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
    // Without the parts along the axis, the cylinder becomes a circle around zero. The shortened
    // direction is no longer of unit length, so a stays in the quadratic.
    btVector3 oPerp = o - ax * o[axis];
    float a = dPerp.length2();
    // A ray along the axis never crosses the side and can only meet the caps.
    if (a > 1e-12f) {
        float b = oPerp.dot(dPerp);
        float c = oPerp.length2() - r * r;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float hit = (-b - std::sqrt(disc)) / a;
            float y = o[axis] + d[axis] * hit;
            // For half = 1, r = 0.5 along y, o = (-3, 0, 0) and d = (1, 0, 0), a is 1, b is -3 and
            // c is 8.75, so hit is 2.5 at y = 0 and counts. Beyond the core's ends the spheres
            // decide.
            if (hit >= 0 && y >= -half && y <= half) {
                best = hit;
                bestN = (oPerp + dPerp * hit) / r;
            }
        }
    }
    // Whole spheres can be tested: their inner halves lie within the cylinder, so a ray reaching
    // one that way has met the side no later.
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

// Takes the ray in world space, unlike the primitive tests, because Bullet applies the pose
// itself.
bool PhysicsWorld::Impl::RayMesh(const ColliderSlot& s, const btCollisionObject* obj, const btTransform& pose,
                                 const btVector3& o, const btVector3& d, float maxDist, float& t, btVector3& n) {
    btVector3 mn, mx;
    s.shape->getAabb(pose, mn, mx);
    float t0 = 0, t1 = maxDist;
    if (!ClipToBox(o, d, mn, mx, t0, t1)) return false;
    // A short segment around the shape keeps Bullet's fractions precise.
    t0 = std::max(0.0f, t0 - 1e-3f);
    // The padding also gives a flat mesh a segment with some length: a plane met at 4 is tested
    // from 3.999 to 4.001.
    t1 = std::min(maxDist, t1 + 1e-3f);
    if (t1 <= t0) return false;
    btVector3 from = o + d * t0, to = o + d * t1;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // Triangles seen from behind are skipped, so a ray starting inside a closed mesh passes out
    // without a hit.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), s.shape.get(), pose, cb);
    if (!cb.hasHit()) return false;
    // The fraction runs along the short segment, so it is turned back into a distance from the
    // ray's origin: 0.5 between 3.999 and 4.001 is 4.
    t = t0 + cb.m_closestHitFraction * (t1 - t0);
    n = cb.m_hitNormalWorld.normalized();
    return true;
}

bool PhysicsWorld::Impl::RayCollider(const ColliderSlot& s, const btCollisionObject* obj, const btTransform& pose,
                                     const btVector3& o, const btVector3& d, float maxDist, float& t, btVector3& n) {
    if (!s.shape) return false;
    if (s.kind == ShapeKind::Mesh) return RayMesh(s, obj, pose, o, d, maxDist, t, n);
    const btMatrix3x3& basis = pose.getBasis();
    // A vector times a matrix uses the transpose, which for a rotation is the inverse, so this
    // goes from world to local. Distances keep their length only while the pose has no scale,
    // which is why t needs no conversion.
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
    // The primitive tests know no range, so it is applied here; a hit at exactly maxDist counts.
    if (!hit || t > maxDist) return false;
    n = basis * ln;
    return true;
}

std::vector<PhysicsWorld::Impl::Hit> PhysicsWorld::Impl::CastRay(const Ray& ray, float maxDistance, QueryTriggers triggers, bool all) {
    if (autoSync)
        Sync(false);
    else
        SyncStructure();
    // Unit length makes every t a distance, and RaySphere depends on it.
    Vector3 dir = ray.direction.Normalized();
    // The negated comparison refuses NaN along with negative ranges, while zero goes through.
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
    // An infinite range is capped so that the end points below stay finite.
    float t0 = 0, t1 = std::min(maxDistance, BT_LARGE_FLOAT);
    if (!ClipToBox(v.o, v.d, wmin, wmax, t0, t1)) return {};
    v.maxDist = std::min(maxDistance, t1);
    btVector3 from = v.o + v.d * t0, to = v.o + v.d * t1;
    for (int i = 0; i < 3; ++i) {
        // Bullet's tree walk reads the inverse direction and the signs from the callback, so they
        // must be filled in before rayTest.
        v.m_rayDirectionInverse[i] = v.d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / v.d[i];
        v.m_signs[i] = v.m_rayDirectionInverse[i] < 0.0f;
    }
    // Measured from the clipped start: a range of 20..50 gives 30.
    v.m_lambda_max = t1 - t0;
    broadphase.rayTest(from, to, v);
    // Equal distances are ordered by id, so the result does not depend on the order of visits.
    if (all)
        std::sort(v.hits.begin(), v.hits.end(), [](const Hit& x, const Hit& y) {
            if (x.t != y.t) return x.t < y.t;
            return x.slot->owner->InstanceId() < y.slot->owner->InstanceId();
        });
    // A member of a local is not moved by a plain return, which would copy the list.
    return std::move(v.hits);
}

RaycastHit PhysicsWorld::Impl::ToHit(const Ray& ray, const Hit& h) {
    RaycastHit out;
    out.collider = h.slot->owner;
    out.rigidbody = h.slot->attached;
    out.distance = h.t;
    // The stored distance belongs to the unit direction, so the caller's direction is normalized
    // again here.
    out.point = ray.origin + ray.direction.Normalized() * h.t;
    out.normal = FromBt(h.normal);
    return out;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    // Copied before each query, so a change to the public field works from the next cast on.
    impl_->autoSync = autoSyncTransforms;
    auto hits = impl_->CastRay(ray, maxDistance, triggers, false);
    // On a miss the caller's hit is left as it was.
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

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    return World().Raycast(Ray(origin, direction), hit, maxDistance, triggers);
}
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
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

// The body comes before the collider here, so for a collider on a child object this can name
// another object than gameObject() does.
Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
