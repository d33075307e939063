// Boxes and view volumes for culling: the bounds of a mesh from its definition, and the test of
// a sphere or a box against a camera's frustum.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/render.h"

namespace engine {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// One shape as the mesh builder lays it out: filling `size` about the origin, or a lathe's
// profile scaled by it.
std::optional<Bounds> ShapeBounds(MeshShape shape, Vector3 size, const std::vector<Vector2>& profile) {
    switch (shape) {
        case MeshShape::Box:
        case MeshShape::Sphere:
        case MeshShape::Cylinder:
        case MeshShape::Cone:
        case MeshShape::Plane: return Bounds{Vector3::Zero(), Abs(size) * 0.5f};
        case MeshShape::Capsule: {
            // The builder's own split into end caps and body, so odd sizes stay inside too.
            float rx = size.x * 0.5f, rz = size.z * 0.5f;
            float cap = std::min(size.y * 0.5f, 0.5f * (rx + rz));
            float body = size.y * 0.5f - cap;
            return Bounds{Vector3::Zero(), {std::fabs(rx), std::fabs(body) + std::fabs(cap), std::fabs(rz)}};
        }
        case MeshShape::Lathe: {
            if (profile.size() < 2) return std::nullopt;
            float radius = 0, low = std::numeric_limits<float>::max(), high = -low;
            for (Vector2 p : profile) {
                radius = std::max(radius, p.x);
                low = std::min(low, p.y * size.y);
                high = std::max(high, p.y * size.y);
            }
            return Bounds{{0, (low + high) * 0.5f, 0},
                          {radius * std::fabs(size.x), (high - low) * 0.5f, radius * std::fabs(size.z)}};
        }
        case MeshShape::Composite: return std::nullopt;
    }
    return std::nullopt;
}

// The box holding `b` once turned by the unit quaternion `q` and moved by `offset`; the
// rotation matrix is written out, since this runs for every part of every mesh each frame.
Bounds Placed(const Bounds& b, Quaternion q, Vector3 offset) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    const float c[3] = {b.center.x, b.center.y, b.center.z}, e[3] = {b.extents.x, b.extents.y, b.extents.z};
    float oc[3], oe[3];
    for (int i = 0; i < 3; ++i) {
        oc[i] = r[i][0] * c[0] + r[i][1] * c[1] + r[i][2] * c[2];
        oe[i] = std::fabs(r[i][0]) * e[0] + std::fabs(r[i][1]) * e[1] + std::fabs(r[i][2]) * e[2];
    }
    return {Vector3{oc[0], oc[1], oc[2]} + offset, {oe[0], oe[1], oe[2]}};
}

}  // namespace

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Bounds out{m.MultiplyPoint3x4(center), Vector3::Zero()};
    float* e[3] = {&out.extents.x, &out.extents.y, &out.extents.z};
    const float in[3] = {extents.x, extents.y, extents.z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) *e[row] += std::fabs(m.At(row, col)) * in[col];
    return out;
}

void Bounds::Encapsulate(const Bounds& other) {
    Vector3 lo = center - extents, hi = center + extents;
    Vector3 olo = other.center - other.extents, ohi = other.center + other.extents;
    lo = {std::min(lo.x, olo.x), std::min(lo.y, olo.y), std::min(lo.z, olo.z)};
    hi = {std::max(hi.x, ohi.x), std::max(hi.y, ohi.y), std::max(hi.z, ohi.z)};
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

std::optional<Bounds> MeshBounds(const MeshDef& def) {
    std::optional<Bounds> out;
    if (def.shape != MeshShape::Composite) {
        // A lathe's profile is in local units; every other shape fills `size`.
        out = ShapeBounds(def.shape, def.shape == MeshShape::Lathe ? Vector3::One() : def.size, def.profile);
    } else {
        for (const MeshPart& part : def.parts) {
            if (part.shape == MeshShape::Composite) continue;
            std::optional<Bounds> b = ShapeBounds(part.shape, part.scale, part.profile);
            if (!b) continue;
            Bounds placed = Placed(*b, part.rotation.Normalized(), part.offset);
            if (out)
                out->Encapsulate(placed);
            else
                out = placed;
        }
    }
    // A little larger, so rounding in the vertex transforms never leaves an edge outside.
    if (out) out->extents = out->extents * 1.001f + Vector3::One() * 0.001f;
    return out;
}

Frustum::Frustum(const Matrix4x4& m) {
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            auto& p = planes_[static_cast<size_t>(i * 2 + s)];
            float sign = s == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c) p[static_cast<size_t>(c)] = m.At(3, c) + sign * m.At(i, c);
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (float& v : p) v /= len;
        }
}

bool Frustum::SphereVisible(Vector3 c, float r) const {
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

bool Frustum::BoxVisible(const Bounds& box) const {
    Vector3 c = box.center, e = box.extents;
    for (const auto& p : planes_) {
        // How far the box reaches toward the plane's inside from its centre.
        float reach = std::fabs(p[0]) * e.x + std::fabs(p[1]) * e.y + std::fabs(p[2]) * e.z;
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -reach) return false;
    }
    return true;
}

}  // namespace engine
