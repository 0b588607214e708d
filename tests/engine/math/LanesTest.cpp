/*
 * Compares the products in engine/math/Lanes.h with GLM's own operators and demands identical
 * bits, not mere closeness. The inputs come from Turns and Points; each value is loaded into
 * lanes, multiplied, rotated or crossed there, converted back and handed to SameBits together with
 * GLM's result. A change in the order of operations that rounds differently, or that flips the
 * sign of a zero, therefore fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/Lanes.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

// Compares raw memory, because == would call 0.0 and -0.0 equal and a NaN unequal to itself. T
// must consist of nothing but floats and offer operator[], since the failure text indexes it float
// by float.
template <class T>
::testing::AssertionResult SameBits(const T& expected, const T& actual) {
    if (std::memcmp(&expected, &actual, sizeof(T)) == 0) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << "lane by lane:";
    for (int i = 0; i < static_cast<int>(sizeof(T) / sizeof(float)); ++i) {
        failure << " " << expected[i] << " vs " << actual[i];
    }
    return failure;
}

// Turns and points as a world pose meets them: unit turns about one axis (with exact zeros of
// either sign), unnormalised and tiny ones, and points far out, near zero and on the axes.
std::vector<glm::quat> Turns() {
    std::vector<glm::quat> turns = {
        Identity(),
        glm::quat(1.0f, -0.0f, -0.0f, -0.0f),
        glm::quat(-0.0f, 0.0f, 1.0f, 0.0f),
        AngleAxis(90.0f, kUp),
        AngleAxis(-33.3f, kRight),
        Euler(12.0f, 200.0f, -7.5f),
        glm::quat(0.7f, -0.1f, 0.3f, 1.9f),
        glm::quat(1e-20f, -3e-21f, 2e-19f, 1e-22f),
        glm::quat(-0.5f, 0.5f, -0.5f, 0.5f),
    };
    // Multiples run well past a full turn: i = 10 gives 371, -917 and 133 degrees.
    for (int i = 0; i < 24; ++i) {
        const float f = static_cast<float>(i);
        turns.push_back(Euler(f * 37.1f, f * -91.7f, f * 13.3f));
    }
    return turns;
}

std::vector<glm::vec3> Points() {
    return {
        {0.0f, 0.0f, 0.0f},  {-0.0f, 0.0f, -0.0f},   {1.0f, 0.0f, 0.0f},
        {0.0f, -1.0f, 0.0f}, {3.25f, -7.5f, 1e-30f}, {1e7f, -2e6f, 4e5f},
        {0.1f, 0.2f, 0.3f},  {-12.5f, 0.0f, 99.0f},  {std::numeric_limits<float>::denorm_min(), 1.0f, -1.0f}};
}

TEST(Lanes, ProductsMatchGlmBitForBit) {
    const std::vector<glm::quat> turns = Turns();
    const std::vector<glm::vec3> points = Points();
    for (const glm::quat& p : turns) {
        // Ordered pairs, since p * q and q * p differ: 9 listed turns plus 24 generated ones make
        // 33 * 33 products.
        for (const glm::quat& q : turns) {
            EXPECT_TRUE(SameBits(p * q, lanes::ToQuat(lanes::Multiply(lanes::Load(p), lanes::Load(q)))));
        }
        for (const glm::vec3& v : points) {
            EXPECT_TRUE(SameBits(p * v, lanes::ToVec3(lanes::Rotate(lanes::Load(p), lanes::Load(v)))));
            for (const glm::vec3& w : points) {
                EXPECT_TRUE(
                    SameBits(glm::cross(v, w), lanes::ToVec3(lanes::Cross(lanes::Load(v), lanes::Load(w)))));
            }
        }
    }
}

}  // namespace
}  // namespace engine
