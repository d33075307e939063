/*
 * Works out which box of the world the sun's shadow map covers. FrustumSlice turns a camera's
 * range of distances into eight world points; FitSunShadow measures those points along three axes
 * built around the light and writes the matrix that takes their bounds to clip space. Neither
 * keeps state, so the same view gives the same box.
 */
#include "platform/render/gl/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::gl {

std::array<Vector3, 8> FrustumSlice(Vector3 position, Quaternion rotation, float fieldOfViewDeg, float aspect,
                                    float nearDistance, float farDistance) {
    Vector3 forward = rotation * Vector3::Forward();
    Vector3 right = rotation * Vector3::Right();
    Vector3 up = rotation * Vector3::Up();
    float tanHalf = std::tan(fieldOfViewDeg * 0.5f * Mathf::Deg2Rad);
    std::array<Vector3, 8> out;
    int i = 0;
    for (float d : {nearDistance, farDistance}) {
        float h = d * tanHalf, w = h * aspect;
        Vector3 c = position + forward * d;
        out[i++] = c - right * w - up * h;
        out[i++] = c + right * w - up * h;
        out[i++] = c + right * w + up * h;
        out[i++] = c - right * w + up * h;
    }
    return out;
}

Matrix4x4 FitSunShadow(Vector3 sunDirection, const std::array<Vector3, 8>& corners, int mapSize, float casterReach) {
    Vector3 f = sunDirection.Normalized();
    if (f.SqrMagnitude() == 0) f = Vector3::Down();
    // Up is nearly parallel to a steep sun and their cross product would shrink toward zero, so
    // Forward takes its place.
    Vector3 helper = std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Forward();
    Vector3 r = Vector3::Cross(helper, f).Normalized();
    Vector3 u = Vector3::Cross(f, r);

    constexpr float big = std::numeric_limits<float>::max();
    Vector3 lo{big, big, big}, hi{-big, -big, -big};
    for (Vector3 p : corners) {
        Vector3 q{Vector3::Dot(p, r), Vector3::Dot(p, u), Vector3::Dot(p, f)};
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    lo.z -= casterReach;
    // Keeps the farthest corner short of depth 1, which the lit shader treats as outside the map
    // and leaves unshadowed.
    hi.z += 1.0f;

    // A square box in metres rounded up to whole metres, placed on the texel grid.
    float extent = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f);
    // An extent of 100 m over 2048 texels gives steps of about 0.05 m for the centre. Flooring
    // moves the box by less than a texel, which the metre added to the extent absorbs while texels
    // are under half a metre.
    float texel = extent / static_cast<float>(std::max(1, mapSize));
    float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel;
    float cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
    float half = extent * 0.5f;
    float l = cx - half, rr = cx + half, b = cy - half, t = cy + half;

    Matrix4x4 m;
    const Vector3 rows[3] = {r, u, f};
    // Maps each low bound to -1 and each high one to 1: l = 10 and rr = 30 give scale 0.1 and
    // offset -2.
    const float scale[3] = {2.0f / (rr - l), 2.0f / (t - b), 2.0f / (hi.z - lo.z)};
    const float offset[3] = {-(rr + l) / (rr - l), -(t + b) / (t - b), -(hi.z + lo.z) / (hi.z - lo.z)};
    for (int row = 0; row < 3; ++row) {
        m.At(row, 0) = rows[row].x * scale[row];
        m.At(row, 1) = rows[row].y * scale[row];
        m.At(row, 2) = rows[row].z * scale[row];
        m.At(row, 3) = offset[row];
    }
    m.At(3, 0) = m.At(3, 1) = m.At(3, 2) = 0;
    m.At(3, 3) = 1;
    return m;
}

}  // namespace engine::gl
