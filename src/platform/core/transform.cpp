/*
 * Composes world poses from the local values stored along the parent chain, and edits the sibling
 * lists that make up the hierarchy. World getters recurse or loop up to the root on each call, so
 * nothing is cached and a moved parent shows at once in its children. World setters go the other
 * way: they convert the wanted world value into the parent's space and store only the local
 * result. Parent pointers and child lists must always agree, since the sibling code looks a
 * transform up in its parent's list.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::Rotation() const {
    // Normalized at each level so rounding does not build up down a deep hierarchy.
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    q = q.Normalized();
    // Solves parent * local = q for local, which is why the inverse goes on the left.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->Rotation()) * q).Normalized() : q;
}

// Multiplies scales per axis and ignores rotation, so it is only approximate when a rotated child
// sits under a parent with uneven scale.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

// A Self move turns the delta by the world rotation but does not scale it: at scale 2, a delta of
// 1 still moves one world unit.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(Position() + TransformDirection(delta));
    else
        SetPosition(Position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; the world case multiplies the
    // world rotation on the left.
    if (relativeTo == Space::Self)
        localRotation_ = (localRotation_ * q).Normalized();
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        localRotation_ = (localRotation_ * Quaternion::AngleAxis(degrees, axis)).Normalized();
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - Position();
    // A point within about 1e-6 units gives no usable direction, so the rotation is left alone.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move. Unrotated at (1, 0, 0) with scale 2, local (3, 0, 0) becomes
    // (7, 0, 0) in the parent's space.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse: the outermost parent first, then this position, rotation
    // and scale.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * m : m;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_.GetEngine().Reparent(*this, parent, worldPositionStays);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

const Transform& Transform::Root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Walks one name per level and takes the first matching child without backtracking to a later
// namesake. An empty path returns this transform, and "a/" ends at "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal, so the index counts the other siblings. In A, B, C, moving A to 5
    // clamps to 2 and gives B, C, A.
    index = Mathf::Clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Leaves the local values and the children untouched, so they are now read relative to the world.
void Transform::Unlink() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
        parent_ = nullptr;
    }
}

}  // namespace engine
