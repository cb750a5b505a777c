// Vectors, quaternions and 4x4 matrices for the engine's space: left-handed,
// y up, +z forward; Euler angles in degrees apply yaw (y), then pitch (x), then roll (z).
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Starts at zero, and equality is exact, component by component, so values that went through
// arithmetic may differ by rounding.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // A zero divisor is not caught and gives infinities or NaN; Normalized is the guarded way to
    // divide by a length.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when only a comparison is needed, but limits must then be squared too.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float len = Length();
        // A vector too short to have a direction becomes zero instead of NaN. LookRotation relies
        // on this to detect a missing forward.
        return len > 1e-12f ? *this / len : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments flips the sign. Cross(Up, Forward) is Right, which
    // is how LookRotation gets its side axis.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // Does not clamp t, unlike mathf::Lerp: from 0 to 10 along an axis, t = 1.5 gives 15.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Defaults to no rotation. Rotating vectors and Inverse both assume unit length, so values built
// by hand or worn by long chains of products need Normalized first.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Yaw about y, then pitch about x, then roll about z, each in degrees.
    static Quaternion Euler(Vector3 degrees);
    // Arguments follow the x, y, z fields, not the order in which the turns are applied.
    static Quaternion Euler(float pitch, float yaw, float roll) { return Euler({pitch, yaw, roll}); }
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);
    // For unit quaternions this is the cosine of half the angle between them, negative when the
    // two have opposite signs; Slerp and Angle both allow for that.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Euler angles of this rotation, each normalised to [0, 360).
    Vector3 EulerAngles() const;
    // Flipping the vector part inverts only a unit quaternion; no division by the squared length
    // is done.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    // In a * b, b acts first and a second, so swapping them generally gives a different rotation.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Inline: transforms and physics rotate vectors thousands of times a frame.
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        // Equals the full product q * v * inverse(q), written with two cross products. For 90
        // degrees about up and v = (0, 0, 1), t is about (1.414, 0, 0), t * w adds (1, 0, 0) and
        // the last cross adds (0, 0, -1), leaving (1, 0, 0).
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
};

// Column-major 4x4 matrix (m[column][row]), as GL expects.
struct Matrix4 {
    // Starting as identity lets the builders set just the entries that differ, and gives Inverse
    // its fallback.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }
    static Matrix4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4 Inverse() const;
    // Points at 16 consecutive floats, column by column, valid only while this matrix exists.
    const float* Data() const { return &m[0][0]; }
};

// Scalar helpers with the engine's conventions.
namespace mathf {
// If the bounds are crossed, hi wins. A NaN passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// v wrapped into [0, length).
inline float Repeat(float v, float length) { return Clamp(v - std::floor(v / length) * length, 0.0f, length); }
// Shortest signed difference from `current` to `target`, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // Going from 350 to 10 the difference -340 wraps to 20. From 10 to 350 it is 340, which the
    // next line turns into -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot and jitter around it. maxDelta is expected
    // to be non-negative.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
    // Tolerance grows with size but has a floor of 8e-6, which takes over when both magnitudes are
    // below 8. Around 1000 it is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// Angle normalised to [0, 360).
inline float NormalizeAngle(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 on the next line.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which would fall
    // outside the range.
    return a >= 360.0f ? 0.0f : a;
}
} // namespace mathf

} // namespace engine
