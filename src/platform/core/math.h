/*
 * Provides small value types whose operators and helpers return new values, apart from the
 * compound assignments and the writable At. The Mathf functions are the base: the clamped lerps of
 * vectors, quaternions and colours limit their factor through Clamp01. Quaternions compose with
 * each other and rotate Vector3 through operator*, and Matrix4x4::TRS combines a position, a
 * rotation and a scale for transforming points and directions. Default construction gives zero
 * vectors, opaque black, and identity for rotations and matrices.
 */
#pragma once
// Vectors, quaternions, colours and scalar helpers with the conventions the game's arithmetic
// assumes: left-handed axes (+X right, +Y up, +Z forward), Euler angles in degrees applied
// about z, then x, then y, lerps that clamp their factor, rounding halves to even.

#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not a comparison tolerance: adding it to 1 changes nothing.
// Approximately is the one for comparing results.
inline constexpr float Epsilon = 1.17549435e-38f;

// NaN fails both tests and passes through unchanged. Expects lo <= hi.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Abs(float v) { return std::fabs(v); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// If either argument is NaN the comparison fails and b is returned; Max does the same.
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Sin(float v) { return std::sin(v); }
inline float Cos(float v) { return std::cos(v); }
// The tolerance grows with the larger value, about 0.001 at 1000, and has a floor of about 9.5e-7
// so that values near zero can still match.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 1.1920929e-07f * 8.0f);
}
// Halves go to the even neighbour, as the component engine rounds.
inline float Round(float v) { return std::nearbyint(v); }
// With the default rounding mode, 2.5 gives 2 and 3.5 gives 4. The result must fit in an int.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// The floor comes before the cast because a cast alone cuts toward zero: -0.5 must give -1, not 0.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Using floor makes negative input wrap upward: -30 with length 360 gives -30 + 360 = 330. The
// clamp absorbs rounding, so length itself can be returned. Length must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Rises to length and falls back over a period of twice the length: with length 3, t = 4 gives 3 -
// |4 - 3| = 2.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Lands exactly on target once within reach, so repeated steps do not jitter around it. A negative
// maxDelta moves away from a target that differs from current.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t^2 - 2t^3 has zero slope at both ends, so motion starts and stops gently: t =
    // 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Critically damped spring toward target; velocity is carried by the caller between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison of each component, so computed values that differ by rounding are unequal.
    bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};
// Lets the scalar stand on the left as well.
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Makes no zero check; Normalized and MoveTowards test the length before they divide.
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3&) const = default;

    // Avoids the square root, which is enough for comparing lengths or testing for near zero.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors no longer than 1e-5 become zero, because their direction is mostly rounding noise.
    // Callers must therefore expect length 0 as well as 1, as LookRotation does.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments negates the result. In these axes Up x Forward = (0, 1, 0) x (0, 0,
    // 1) = (1, 0, 0), which is Right.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Factors outside 0 to 1 extrapolate: t = 1.5 goes half the distance again past b.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b);
    // The part of v that lies along onNormal; a zero onNormal gives a zero vector.
    static Vector3 Project(Vector3 v, Vector3 onNormal);

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

// Rotating, inverting and measuring angles assume unit length. The components are public and the
// constructor does not normalise, so hand-built values need Normalized first.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Quaternion&) const = default;

    // Composes rotations: (a * b) turns a vector by b first and then by a, so the order of the
    // factors matters.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;

    static constexpr Quaternion Identity() { return {}; }
    // Degrees; rotates about z first, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // The axis may have any usable length because it is normalised first.
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Rotation whose +Z points along forward and whose +Y leans toward up.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Negating x, y and z inverts only a unit quaternion; there is no division by the squared
    // length.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Turns at a constant rate as t advances, except for nearly equal rotations, where it hands
    // over to Lerp.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Blends components and normalises, which is cheaper than Slerp but turns faster midway when
    // the rotations are far apart.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Steps by at most maxDegrees and does not pass to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    Quaternion Normalized() const;
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
};

// Channels are not clamped, so values outside 0 to 1 are kept. Alpha defaults to opaque.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        // Alpha is blended like the other channels, and colour is not weighted by it.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Column-major 4x4 matrix for cameras and renderers.
struct Matrix4x4 {
    // Starts as identity. TRS relies on this for its bottom row, and Inverse for its singular
    // result.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Each column is stored together, so At(1, 3), the y translation, is m[13]. Indices are not
    // checked and must be 0 to 3.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
    Matrix4x4 Inverse() const;
};

}  // namespace engine
