#pragma once
// The engine's maths: glm types with one shared configuration, plus the game helpers (moves toward a
// point, look rotations, Euler angles in degrees, blends) in the engine's convention: y up, +z forward,
// +x right, left-handed. A positive turn about x pitches +z down onto -y; one about y turns +z onto +x.
//
// Include this header instead of <glm/...> directly, so every file sees glm with the same settings.

#ifndef GLM_FORCE_CTOR_INIT
#if defined(GLM_SETUP_INCLUDED)
#error "glm was included before engine/math/Math.h; include engine/math/Math.h first"
#endif
// Default-constructed vectors are zero and quaternions the identity.
#define GLM_FORCE_CTOR_INIT
#endif
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif

#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Two vectors are equal when their squared distance is below this (1e-5 squared, in float).
inline constexpr float kVectorSqrEpsilon = 9.9999994e-11f;

// Bit-for-bit equality of plain values (vectors, quaternions, floats): what a cache of a pure
// computation keys on, since the same bits in give the same bits out.
template <class T>
bool BitwiseEqual(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// ---- Scalars ----

// value + 1, staying at the largest int instead of wrapping (a stored counter may hold anything).
inline constexpr int SaturatingIncrement(int value) {
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}

inline float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
// Interpolates from a to b by t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);
// Steps current toward target by at most maxDelta, landing exactly on target when closer.
float MoveTowards(float current, float target, float maxDelta);
// Equality within a tolerance scaled to the size of the values.
bool Approximately(float a, float b);

// ---- Vectors ----

inline float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(b - a);
}
inline float SqrDistance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = b - a;
    return glm::dot(d, d);
}
inline float Distance(const glm::vec2& a, const glm::vec2& b) {
    return glm::length(b - a);
}
inline float SqrMagnitude(const glm::vec3& v) {
    return glm::dot(v, v);
}

// The engine's vector equality: squared distance below kVectorSqrEpsilon (or the given bound).
inline bool ApproximatelyEqual(const glm::vec3& a, const glm::vec3& b, float sqrEpsilon = kVectorSqrEpsilon) {
    return SqrDistance(a, b) < sqrEpsilon;
}
inline bool ApproximatelyEqual(const glm::vec2& a, const glm::vec2& b, float sqrEpsilon = kVectorSqrEpsilon) {
    glm::vec2 d = b - a;
    return glm::dot(d, d) < sqrEpsilon;
}

inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * Clamp01(t);
}

// Steps current toward target by at most maxDistanceDelta along the straight line; never overshoots,
// lands exactly on target when it is that close.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta);

// The unit vector along v, or zero when v is shorter than 1e-5.
glm::vec3 Normalized(const glm::vec3& v);

// ---- Rotations ----

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

inline glm::quat Identity() {
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// A turn of `degrees` about `axis` (normalised here; a zero axis gives the identity).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
glm::quat Euler(float x, float y, float z);
inline glm::quat Euler(const glm::vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}
// The Euler angles of q in degrees, each in [0, 360), such that Euler(EulerAngles(q)) turns like q.
glm::vec3 EulerAngles(const glm::quat& q);

// The rotation that turns +z onto forward and +y as near to up as possible. A zero forward gives
// the identity; an up parallel to forward gives the shortest turn of +z onto forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// The shortest turn of from onto to (identity when either is zero).
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Normalised linear blend along the shorter arc, t clamped to [0, 1]: cheaper than Slerp, used for
// smooth turning.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);

// The angle in degrees between two orientations, in [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);
// Turns from toward to by at most maxDegreesDelta, landing exactly on to when closer.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);

// The unit quaternion along q, or the identity when q is (near) zero.
glm::quat Normalize(const glm::quat& q);
// Same orientation: |dot| close enough to 1.
bool ApproximatelyEqual(const glm::quat& a, const glm::quat& b, float maxDegrees = 1e-3f);

}  // namespace engine
