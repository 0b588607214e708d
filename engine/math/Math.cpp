#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this length a direction counts as none.
constexpr float kMinDirection = 1e-5f;

// Element of a rotation matrix by row and column (glm stores columns).
float At(const glm::mat3& m, int row, int column) {
    return m[column][row];
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative number plus 360 rounds up to 360 in float.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) <= 1e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    glm::vec3 toTarget = target - current;
    float sqrDistance = glm::dot(toTarget, toTarget);
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta) {
    glm::vec2 toTarget = target - current;
    float sqrDistance = glm::dot(toTarget, toTarget);
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

glm::vec3 Normalized(const glm::vec3& v) {
    float length = glm::length(v);
    return length < kMinDirection ? glm::vec3(0.0f) : v / length;
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 unit = Normalized(axis);
    if (unit == glm::vec3(0.0f)) {
        return Identity();
    }
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return glm::quat(std::cos(half), unit.x * s, unit.y * s, unit.z * s);
}

namespace {

// AngleAxis for an axis that is already of unit length, which normalising would leave as it is.
glm::quat TurnAbout(float degrees, const glm::vec3& unit) {
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return glm::quat(std::cos(half), unit.x * s, unit.y * s, unit.z * s);
}

}  // namespace

glm::quat Euler(float x, float y, float z) {
    // Roll about z first, then pitch about x, then yaw about y: q = yaw * pitch * roll.
    return TurnAbout(y, kUp) * TurnAbout(x, kRight) * TurnAbout(z, kForward);
}

glm::vec3 EulerAngles(const glm::quat& q) {
    // For M = Ry * Rx * Rz: M(1,2) = -sin x, M(0,2) = sin y cos x, M(2,2) = cos y cos x,
    // M(1,0) = cos x sin z, M(1,1) = cos x cos z.
    glm::mat3 m = glm::mat3_cast(Normalize(q));
    float sinX = Clamp(-At(m, 1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sinX) < 0.9999995f) {
        y = std::atan2(At(m, 0, 2), At(m, 2, 2));
        z = std::atan2(At(m, 1, 0), At(m, 1, 1));
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis, so all of it goes to yaw.
        // With z = 0, M = Ry * Rx and its first column is (cos y, 0, -sin y).
        y = std::atan2(-At(m, 2, 0), At(m, 0, 0));
    }
    return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = Normalized(from);
    glm::vec3 b = Normalized(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) {
        return Identity();
    }
    float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any axis square to `a`.
        glm::vec3 axis = glm::cross(kRight, a);
        if (SqrMagnitude(axis) < 1e-6f) {
            axis = glm::cross(kUp, a);
        }
        return AngleAxis(180.0f, axis);
    }
    glm::vec3 axis = glm::cross(a, b);
    return Normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = Normalized(forward);
    if (f == glm::vec3(0.0f)) {
        return Identity();
    }
    // Left-handed basis: right = up x forward, so that (+y) x (+z) = +x.
    glm::vec3 right = glm::cross(up, f);
    float rightLength = glm::length(right);
    if (rightLength < kMinDirection) {
        return FromToRotation(kForward, f);
    }
    right /= rightLength;
    glm::vec3 trueUp = glm::cross(f, right);
    glm::mat3 basis(right, trueUp, f);  // columns: where +x, +y and +z go
    return Normalize(glm::quat_cast(basis));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat to = b;
    float cosine = glm::dot(a, b);
    if (cosine < 0.0f) {
        // q and -q are the same orientation; take the one on the shorter arc.
        to = -b;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) {
        // Nearly the same orientation: sin of the angle vanishes, a normalised blend is exact enough.
        return Normalize(a * (1.0f - t) + to * t);
    }
    float angle = std::acos(cosine);
    float sinAngle = std::sin(angle);
    float wa = std::sin((1.0f - t) * angle) / sinAngle;
    float wb = std::sin(t * angle) / sinAngle;
    return Normalize(a * wa + to * wb);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return Normalize(a * (1.0f - t) + to * t);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // The turn that takes a to b, measured with atan2 so that small angles stay exact.
    glm::quat d = glm::conjugate(Normalize(a)) * Normalize(b);
    float vectorLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(vectorLength, std::fabs(d.w)) * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

glm::quat Normalize(const glm::quat& q) {
    float length = std::sqrt(glm::dot(q, q));
    if (length < 1e-6f || !std::isfinite(length)) {
        return Identity();
    }
    return q / length;
}

bool ApproximatelyEqual(const glm::quat& a, const glm::quat& b, float maxDegrees) {
    return Angle(a, b) <= maxDegrees;
}

}  // namespace engine
