/*
 * Pins the conventions and edge cases of engine/math/Math.h: which way positive angles turn, how
 * Euler angles are composed and read back, and how stepping, blending and normalising behave at
 * their limits. Rotations are mostly judged by what they do to a vector or by the angle between
 * them, because q and -q describe the same orientation. The tests share no state; each computes
 * its values from literals.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

namespace engine {
namespace {

// The tolerance is absolute and applies to each component, so callers pass a wider one for values
// in degrees, where float error is larger.
void ExpectVec(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Turning +z (and +y) with the engine's rotations: these pin the left-handed, y-up convention.
struct TurnCase {
    const char* name;
    glm::quat rotation;
    glm::vec3 input;
    glm::vec3 expected;
};

// Each row applies its rotation to one axis and names where it must land. One axis cannot fix a
// rotation by itself, so several rotations appear twice with different inputs: Euler(90, 0, 0)
// must send forward to down and also up to forward.
TEST(MathConvention, RotationsTurnAxesTheGameWay) {
    const TurnCase cases[] = {
        {"Euler x +90 pitches forward down", Euler(90, 0, 0), kForward, {0, -1, 0}},
        {"Euler x +90 turns up to forward", Euler(90, 0, 0), kUp, {0, 0, 1}},
        {"Euler y +90 turns forward right", Euler(0, 90, 0), kForward, {1, 0, 0}},
        {"Euler z +90 turns right up", Euler(0, 0, 90), kRight, {0, 1, 0}},
        {"AngleAxis x -90 lifts forward up", AngleAxis(-90, kRight), kForward, {0, 1, 0}},
        {"LookRotation right", LookRotation({1, 0, 0}), kForward, {1, 0, 0}},
        {"LookRotation right keeps up", LookRotation({1, 0, 0}), kUp, {0, 1, 0}},
        {"LookRotation back", LookRotation({0, 0, -1}), kForward, {0, 0, -1}},
        {"LookRotation unnormalised", LookRotation({0, 0, 5}), kRight, {1, 0, 0}},
        {"LookRotation slanted up is orthogonalised", LookRotation({1, 0, 0}, {0.3f, 1, 0}), kUp, {0, 1, 0}},
        // A projectile looks along its flight with its up axis toward world forward.
        {"LookRotation down, up forward", LookRotation({0, -1, 0}, kForward), kForward, {0, -1, 0}},
        {"LookRotation down, up forward: up", LookRotation({0, -1, 0}, kForward), kUp, {0, 0, 1}},
        // Up parallel to forward still turns +z onto forward.
        {"LookRotation along up", LookRotation({0, 3, 0}), kForward, {0, 1, 0}},
        {"LookRotation zero is identity", LookRotation({0, 0, 0}), {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f}},
        // Order z, then x, then y: roll first, so yaw acts last in world space.
        {"Euler(90,90,0) = yaw after pitch", Euler(90, 90, 0), kForward, {0, -1, 0}},
        {"Euler(0,90,90) rolls then yaws", Euler(0, 90, 90), kRight, {0, 1, 0}},
        {"Euler(90,0,90) rolls then pitches", Euler(90, 0, 90), kRight, {0, 0, 1}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVec(c.expected, c.rotation * c.input);
    }
}

// Angles going in and coming out need not match, since different triples can name one orientation;
// the orientation rebuilt from them must. The 89.5 and 270.5 pitches sit half a degree from
// straight down and straight up, where the extraction is most sensitive.
TEST(MathConvention, EulerAnglesRoundTrip) {
    const glm::vec3 angles[] = {{0, 0, 0},      {10, 20, 30},     {-22, 0, 0},
                                {20, 20, 0},    {300, 200, 100},  {45, 135, 270},
                                {89.5f, 10, 5}, {270.5f, 40, 80}, {0, 359, 1}};
    for (const glm::vec3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        glm::quat q = Euler(a);
        glm::vec3 back = EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper bound is strict, so a full turn has to come back as 0 and never as 360.
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(ApproximatelyEqual(q, Euler(back), 0.01f));
    }
    // Degrees come back wrapped into [0, 360).
    ExpectVec({338, 0, 0}, EulerAngles(Euler(-22, 0, 0)), 1e-3f);
    ExpectVec({20, 20, 0}, EulerAngles(Euler(20, 20, 0)), 1e-3f);
}

// At a pitch of 90 or -90 degrees yaw and roll turn about the same line, so their separate values
// of 30 and 40 cannot be recovered. Just the combined orientation is compared.
TEST(MathConvention, EulerAnglesAtGimbalLockStillRoundTrip) {
    for (float pitch : {90.0f, -90.0f}) {
        glm::quat q = Euler(pitch, 30, 40);
        EXPECT_TRUE(ApproximatelyEqual(q, Euler(EulerAngles(q)), 0.05f)) << pitch;
    }
}

TEST(MathMoveTowards, StepsWithoutOvershoot) {
    glm::vec3 start{0, 0, 0};
    glm::vec3 target{3, 0, 4};  // 5 away
    // One unit of the 5 is a fifth of the way: (3, 0, 4) / 5 = (0.6, 0, 0.8).
    ExpectVec({0.6f, 0, 0.8f}, MoveTowards(start, target, 1.0f));
    // Exact equality: a step that reaches or passes the target must return the target itself, not
    // a point computed near it.
    EXPECT_EQ(target, MoveTowards(start, target, 5.0f));
    EXPECT_EQ(target, MoveTowards(start, target, 100.0f));
    EXPECT_EQ(start, MoveTowards(start, target, 0.0f));

    // Repeated frames land exactly on the target and stay there.
    glm::vec3 p = start;
    int frames = 0;
    // The cap ends the loop if the position never equals the target exactly.
    while (p != target && frames < 100) {
        glm::vec3 next = MoveTowards(p, target, 0.3f);
        // Together these two checks rule out overshoot: no step ends farther from the target, and
        // none ends more than the full 5 units from the start.
        EXPECT_LE(Distance(next, target), Distance(p, target));
        EXPECT_LE(Distance(start, next), 5.0f + 1e-5f);
        p = next;
        ++frames;
    }
    EXPECT_EQ(target, p);
    // 16 steps cover 4.8 units, and the 17th closes the last 0.2.
    EXPECT_EQ(17, frames);  // ceil(5 / 0.3)

    EXPECT_FLOAT_EQ(2.5f, MoveTowards(2.0f, 3.0f, 0.5f));
    // The step is a size without direction: toward a smaller target, 2 goes down to 1.5.
    EXPECT_FLOAT_EQ(1.5f, MoveTowards(2.0f, -3.0f, 0.5f));
    EXPECT_FLOAT_EQ(3.0f, MoveTowards(2.0f, 3.0f, 1.5f));
}

// The bound applies to the squared distance. An offset of 9e-6 squares to about 8.1e-11, just
// under 1e-10, while 2e-5 squares to 4e-10 and counts as different.
TEST(MathVectors, EqualityIsSquaredDistanceBelowTheEngineBound) {
    glm::vec3 a{1, 2, 3};
    EXPECT_TRUE(ApproximatelyEqual(a, a + glm::vec3(9e-6f, 0, 0)));
    EXPECT_FALSE(ApproximatelyEqual(a, a + glm::vec3(2e-5f, 0, 0)));
    EXPECT_FLOAT_EQ(9.9999994e-11f, kVectorSqrEpsilon);
    EXPECT_FLOAT_EQ(5.0f, Distance(glm::vec3(0), glm::vec3(3, 0, 4)));
}

TEST(MathScalars, ClampLerpInverseLerp) {
    EXPECT_FLOAT_EQ(0.0f, Clamp01(-2.0f));
    EXPECT_FLOAT_EQ(1.0f, Clamp01(1.5f));
    EXPECT_FLOAT_EQ(3.0f, Lerp(2.0f, 4.0f, 0.5f));
    // Lerp clamps the factor 7 to 1 and so returns the end value, whereas LerpUnclamped carries on
    // past it: 2 + 2 * (4 - 2) = 6.
    EXPECT_FLOAT_EQ(4.0f, Lerp(2.0f, 4.0f, 7.0f));
    EXPECT_FLOAT_EQ(6.0f, LerpUnclamped(2.0f, 4.0f, 2.0f));
    // (3 - 2) / (6 - 2) = 0.25. The value 9 below lies beyond the range and clamps to 1.
    EXPECT_FLOAT_EQ(0.25f, InverseLerp(2.0f, 6.0f, 3.0f));
    EXPECT_FLOAT_EQ(1.0f, InverseLerp(2.0f, 6.0f, 9.0f));
    // An empty range would divide by zero; the agreed answer is 0, even for a value far from both
    // ends.
    EXPECT_FLOAT_EQ(0.0f, InverseLerp(2.0f, 2.0f, 9.0f));
    ExpectVec({1, 2, 3}, Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 0.5f));
}

// Covers the sign ambiguity of quaternions, the clamped and unclamped factors, and blending equal
// rotations.
TEST(MathRotations, SlerpHalfwayTakesTheShortArc) {
    glm::quat a = Identity();
    glm::quat b = Euler(0, 90, 0);
    ExpectVec(Euler(0, 45, 0) * kForward, Slerp(a, b, 0.5f) * kForward);
    EXPECT_NEAR(45.0f, Angle(a, Slerp(a, b, 0.5f)), 1e-3f);

    // -b is the same orientation as b; the blend must not go the long way round.
    ExpectVec(Euler(0, 45, 0) * kForward, Slerp(a, -b, 0.5f) * kForward);
    ExpectVec(Euler(0, 45, 0) * kForward, Lerp(a, -b, 0.5f) * kForward);

    // From 350 to 10 degrees of yaw passes through 0, not 180.
    glm::quat mid = Slerp(Euler(0, 350, 0), Euler(0, 10, 0), 0.5f);
    EXPECT_NEAR(0.0f, Angle(mid, Identity()), 1e-3f);

    // Clamped and unclamped ends.
    EXPECT_TRUE(ApproximatelyEqual(b, Slerp(a, b, 3.0f)));
    // Factor 2 carries on past b by as much again: 90 degrees become 180.
    EXPECT_NEAR(180.0f, Angle(a, SlerpUnclamped(a, b, 2.0f)), 1e-2f);
    // Between equal rotations the angle is 0, where the usual slerp weights would divide by
    // sin(0).
    EXPECT_TRUE(ApproximatelyEqual(a, Slerp(a, a, 0.5f)));
}

TEST(MathRotations, AngleAndRotateTowards) {
    EXPECT_NEAR(90.0f, Angle(Identity(), Euler(90, 0, 0)), 1e-3f);
    // Opposite signs, same orientation, so the angle must be 0 and not 360.
    EXPECT_NEAR(0.0f, Angle(Euler(0, 30, 0), -Euler(0, 30, 0)), 1e-3f);
    // For 0.05 degrees the w component is about 1 - 9.5e-8, close to the spacing of floats just
    // below 1. An angle taken from w alone would miss the 1e-3 tolerance.
    EXPECT_NEAR(0.05f, Angle(Identity(), Euler(0, 0.05f, 0)), 1e-3f);

    glm::quat to = Euler(0, 100, 0);
    glm::quat step = RotateTowards(Identity(), to, 30.0f);
    EXPECT_NEAR(30.0f, Angle(Identity(), step), 1e-3f);
    EXPECT_NEAR(70.0f, Angle(step, to), 1e-3f);
    // 70 degrees are left and 500 are allowed, so the turn must end at the goal without running
    // past it.
    EXPECT_TRUE(ApproximatelyEqual(to, RotateTowards(step, to, 500.0f)));
}

TEST(MathRotations, NormalizeCopesWithDegenerateQuaternions) {
    // A turret keeps only the yaw part of its rotation by zeroing x and z, then normalises.
    glm::quat yawPitch = Euler(30, 60, 0);
    // Dropping x and z leaves a quaternion shorter than unit length, which would scale vectors if
    // used as it is.
    glm::quat yawOnly = Normalize(glm::quat(yawPitch.w, 0, yawPitch.y, 0));
    // Pitch and roll alone are checked; the middle component is passed as 0 because the yaw that
    // remains is not under test.
    ExpectVec({0, 0, 0}, {EulerAngles(yawOnly).x, 0, EulerAngles(yawOnly).z}, 1e-3f);
    // A zero quaternion has no length to divide by, and a zero axis no direction. Both must give
    // the identity instead of NaN.
    EXPECT_TRUE(ApproximatelyEqual(Identity(), Normalize(glm::quat(0, 0, 0, 0))));
    EXPECT_TRUE(ApproximatelyEqual(Identity(), AngleAxis(45, glm::vec3(0))));
}

// For opposite directions the cross product is zero and names no turning axis, so a perpendicular
// one has to be chosen. Starting once from forward and once from right catches a fixed fallback
// axis that is parallel to the input. The target of length 2 shows that inputs need not be
// normalised.
TEST(MathRotations, FromToRotation) {
    ExpectVec({0, 1, 0}, FromToRotation(kForward, kUp) * kForward);
    ExpectVec({0, 0, -1}, FromToRotation(kForward, {0, 0, -2}) * kForward);
    ExpectVec({-1, 0, 0}, FromToRotation(kRight, {-1, 0, 0}) * kRight);
}

// GLM leaves default-constructed vectors and quaternions uninitialised unless it is configured to
// initialise them. Code that relies on zero and identity defaults breaks if that setting is lost.
TEST(MathConfig, DefaultConstructedValuesAreZeroAndIdentity) {
    glm::vec3 v;
    glm::quat q;
    EXPECT_EQ(glm::vec3(0), v);
    EXPECT_TRUE(ApproximatelyEqual(Identity(), q));
}

}  // namespace
}  // namespace engine
