/*
 * Holds the longer vector, quaternion and matrix operations and the damped spring. Rotations are
 * built from AngleAxis or from three basis vectors through FromBasis, and Quaternion::operator*
 * applies them to vectors, which is also how TRS gets its matrix columns. Several functions catch
 * degenerate input, such as a near-zero length or a singular matrix, with a small threshold and
 * return a fixed answer instead of dividing by zero. No state is kept between calls: the velocity
 * of SmoothDamp belongs to its caller.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    // The floor keeps omega finite when smoothTime is zero or negative; omega is then at most
    // about 20000.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The target is then moved to match the shortened
    // distance, which is why the real one was saved in originalTo.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step reached or passed the real target, from either side; the result then
    // lands on it exactly instead of swinging past.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // Returning target itself avoids rounding drift on arrival. The zero test matters when
    // maxDelta is negative, where the first test fails and the division below would be by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, for which acos would return NaN.
    float d = Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.SqrMagnitude();
    if (sq < Mathf::Epsilon) return {};
    // Dividing by the squared length means onNormal need not be a unit vector.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // Assumes a unit quaternion. For 90 degrees about +Y and v = (0, 0, 1), t is (1.414, 0, 0), t
    // * w is (1, 0, 0) and the last cross product is (0, 0, -1), so the sum is (1, 0, 0).
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // A quaternion stores the sine and cosine of half the angle.
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::Right());
    Quaternion qy = AngleAxis(yDeg, Vector3::Up());
    Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
    // The rightmost factor acts on a vector first, so changing this order changes the meaning of
    // stored angles and breaks EulerAngles, which undoes exactly this product.
    return qy * qx * qz;
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

// Expects perpendicular unit vectors. Each branch solves first for a component that is large
// enough to divide by, with s equal to four times it. Identity has trace 3, so s = 4 and w = 1; a
// half turn about Y has trace -1 and m11 = 1, so the third branch gives s = 4 and y = 1.
static Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 fwd) {
    // Columns of the rotation matrix are the basis vectors.
    float m00 = right.x, m01 = up.x, m02 = fwd.x;
    float m10 = right.y, m11 = up.y, m12 = fwd.y;
    float m20 = right.z, m21 = up.z, m22 = fwd.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    // Left-handed: right = up x forward.
    Vector3 r = Vector3::Cross(up, f);
    // A near-zero cross product means up is parallel to forward, or is itself zero.
    if (r.SqrMagnitude() < 1e-10f) {
        // Looking straight along up: pick any perpendicular right.
        r = Vector3::Cross(Vector3::Forward(), f);
        if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
    }
    r = r.Normalized();
    // Recomputed from the other two, so the basis is square even when up was tilted against
    // forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(Dot(a, b));
    d = Mathf::Min(d, 1.0f);
    // The cutoff treats rotations closer than about 0.16 degrees as equal.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Flipping b when the dot product is negative blends along the shorter arc.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion q{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    return q.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float cosTheta = Dot(a, b);
    Quaternion c = b;
    if (cosTheta < 0.0f) {
        c = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations the sine below approaches zero, so the weights would lose
    // precision; a normalised lerp is almost identical there.
    if (cosTheta > 0.9995f) return Lerp(a, c, t);
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb, a.w * wa + c.w * wb}.Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle returns exactly zero for nearly equal rotations, so this both finishes the turn and
    // prevents a division by zero.
    if (angle == 0.0f) return to;
    // With 90 degrees left and a limit of 30, the factor is 1/3. A negative limit is clamped to 0
    // by Slerp and leaves the rotation at from.
    return Slerp(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to 360 itself; this turns that, and
    // values just below 360, into 0.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Matrix of Ry * Rx * Rz; see Euler().
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    // In this matrix m12 is minus the sine of the x angle. The clamp keeps rounding from taking
    // asin out of its range.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near x = 90 or -90 degrees the y and z turns share one axis and cannot be told apart, so z
    // is set to 0 and y carries the whole turn.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            // Row times column, so the product applies o first and this matrix second.
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, col);
            r.At(row, col) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // A w of 0 has no finite point, so the undivided values are returned.
    if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Skips the bottom row, which suits matrices whose bottom row is 0, 0, 0, 1, such as those from
// TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation column, since a direction has no position.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& r, Vector3 s) {
    Matrix4x4 m;
    // Each column is where one scaled axis lands after rotation, so scale acts first, then
    // rotation, then translation. The bottom row keeps its identity default.
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    m.At(0, 0) = cx.x; m.At(1, 0) = cx.y; m.At(2, 0) = cx.z;
    m.At(0, 1) = cy.x; m.At(1, 1) = cy.y; m.At(2, 1) = cy.z;
    m.At(0, 2) = cz.x; m.At(1, 2) = cz.y; m.At(2, 2) = cz.z;
    m.At(0, 3) = t.x; m.At(1, 3) = t.y; m.At(2, 3) = t.z;
    return m;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The left half starts as this matrix and the right half as identity; row steps that
            // turn the left into identity turn the right into the inverse.
            a[r][c] = At(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // No usable pivot means the matrix is singular. The result is then identity, which a
        // caller cannot tell from a real inverse.
        if (std::fabs(a[pivot][c]) < 1e-12f) return Matrix4x4{};
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        float inv = 1.0f / a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Copied first because the loop below overwrites a[r][c] with zero partway through the
            // row.
            float f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = a[r][c + 4];
    return out;
}

}  // namespace engine
