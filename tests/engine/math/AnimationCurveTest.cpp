#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurve, HoldsEndValuesAndPassesThroughKeys) {
    // An arc: starts at 1, peaks at 4 in the middle, ends at 2 after 1.5 s.
    AnimationCurve arc({{1.5f, 2.0f}, {0.0f, 1.0f}, {0.75f, 4.0f}});
    EXPECT_FLOAT_EQ(1.5f, arc.EndTime());
    EXPECT_FLOAT_EQ(1.0f, arc.Evaluate(-1.0f));
    EXPECT_FLOAT_EQ(1.0f, arc.Evaluate(0.0f));
    EXPECT_FLOAT_EQ(4.0f, arc.Evaluate(0.75f));
    EXPECT_FLOAT_EQ(2.0f, arc.Evaluate(1.5f));
    EXPECT_FLOAT_EQ(2.0f, arc.Evaluate(9.0f));
    // With flat tangents each half is a smooth step between its keys.
    EXPECT_FLOAT_EQ(2.5f, arc.Evaluate(0.375f));
    EXPECT_GT(arc.Evaluate(0.7f), arc.Evaluate(0.2f));
}

TEST(AnimationCurve, RewritingEndKeysKeepsInnerKeysAndTimes) {
    AnimationCurve arc({{0.0f, 0.0f}, {0.75f, 4.0f}, {1.5f, 0.0f}});
    std::vector<Keyframe> keys = arc.Keys();
    keys.front().value = 3.0f;
    keys.back().value = 1.0f;
    arc.SetKeys(keys);
    EXPECT_FLOAT_EQ(3.0f, arc.Evaluate(0.0f));
    EXPECT_FLOAT_EQ(4.0f, arc.Evaluate(0.75f));
    EXPECT_FLOAT_EQ(1.0f, arc.Evaluate(1.5f));
}

TEST(AnimationCurve, LinearSlopesAndDegenerateCurves) {
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(1.0f, line.Evaluate(0.5f));
    EXPECT_FLOAT_EQ(3.0f, line.Evaluate(1.5f));
    EXPECT_FLOAT_EQ(0.0f, AnimationCurve().Evaluate(1.0f));
    EXPECT_FLOAT_EQ(7.0f, AnimationCurve({{1.0f, 7.0f}}).Evaluate(0.0f));
    // Two keys at the same time: a step, never a division by zero.
    AnimationCurve step({{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}});
    EXPECT_FLOAT_EQ(5.0f, step.Evaluate(1.5f));
}

}  // namespace
}  // namespace engine
