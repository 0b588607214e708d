/*
 * Checks ApplyEase at both ends of its range for a run of curves, then against values worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number, so a curve placed before Linear or after OutBounce would not be
    // covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(0.0f, ApplyEase(static_cast<Ease>(e), 0.0f));
        EXPECT_EQ(1.0f, ApplyEase(static_cast<Ease>(e), 1.0f));
        // Time past the end must stay at 1.
        EXPECT_EQ(1.0f, ApplyEase(static_cast<Ease>(e), 1.5f));
    }
}

TEST(Ease, WorkedValues) {
    EXPECT_FLOAT_EQ(0.5f, ApplyEase(Ease::Linear, 0.5f));
    EXPECT_FLOAT_EQ(0.25f, ApplyEase(Ease::InQuad, 0.5f));
    EXPECT_FLOAT_EQ(0.75f, ApplyEase(Ease::OutQuad, 0.5f));
    // First half: 2 * 0.25^2 = 0.125.
    EXPECT_FLOAT_EQ(0.125f, ApplyEase(Ease::InOutQuad, 0.25f));
    EXPECT_FLOAT_EQ(0.875f, ApplyEase(Ease::OutCubic, 0.5f));
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(ApplyEase(Ease::InBack, 0.2f), 0.0f);   // pulls back first
}

}  // namespace
}  // namespace engine
