/*
 * Pins down the repeatability and range rules of the random generator, then the way the clock
 * splits game time from real time. The tests build their own Random and Time objects, so no state
 * passes between them. Fixed or default seeds make the statistical checks repeatable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace test_core {
namespace {

TEST(Random, TheGeneratorIsTheStandardOneOnEveryMachine) {
    // The standard fixes the 10,000th draw of a default-seeded mt19937.
    engine::Random random;
    std::uint32_t draw = 0;
    for (int i = 0; i < 10000; ++i) {
        draw = random.Next();
    }
    EXPECT_EQ(draw, 4123659995u);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(42);
    engine::Random b(7);
    b.SetSeed(42);
    for (int i = 0; i < 100; ++i) {
        // Integer and float draws alternate, so the two generators stay in step only if SetSeed
        // dropped what seed 7 had set up.
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    }
}

TEST(Random, IntRangesIncludeTheMinimumAndExcludeTheMaximum) {
    struct Case {
        int min;
        int max;
    };
    for (const Case c : {Case{0, 2}, Case{-3, 1}, Case{5, 6}}) {
        engine::Random random(1);
        // One slot per allowed value, shifted by min: for {-3, 1} there are four slots, -3 lands
        // in slot 0 and 0 in slot 3.
        std::vector<int> seen(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            ++seen[static_cast<std::size_t>(value - c.min)];
        }
        for (int count : seen) {
            EXPECT_GT(count, 0);
        }
    }
    engine::Random random;
    // An empty or reversed range yields the minimum.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(engine::Random::ToUnit(0u), 0.0f);
    EXPECT_EQ(engine::Random::ToUnit(0xFFFFFFFFu), 1.0f);
    engine::Random random;
    int below = 0;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Range(2.0f, 3.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 3.0f);
        below += value < 2.5f ? 1 : 0;
        const float unit = random.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // Half of the range lies below 2.5, so about 5000 of the 10000 draws should too.
    EXPECT_GT(below, 4000);
    EXPECT_LT(below, 6000);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(Time, ClocksScaleAndCapTheFrame) {
    engine::Time time;
    time.Advance(0.05f);
    EXPECT_FLOAT_EQ(time.GameTime(), 0.05f);
    EXPECT_FLOAT_EQ(time.RealTime(), 0.05f);
    EXPECT_EQ(time.FrameCount(), 1u);

    // A stall moves the game by at most the cap; real time keeps the truth.
    time.Advance(2.0f);
    EXPECT_FLOAT_EQ(time.FrameTime(), engine::Time::MaxFrameTime);
    EXPECT_FLOAT_EQ(time.UnscaledFrameTime(), 2.0f);
    // 0.05 from the first frame plus 0.1 from the capped one.
    EXPECT_FLOAT_EQ(time.GameTime(), 0.15f);
    EXPECT_FLOAT_EQ(time.RealTime(), 2.05f);

    time.SetTimeScale(0.0f);
    time.Advance(0.05f);
    EXPECT_FLOAT_EQ(time.FrameTime(), 0.0f);
    EXPECT_FLOAT_EQ(time.GameTime(), 0.15f);
    EXPECT_FLOAT_EQ(time.RealTime(), 2.1f);

    // A negative scale is stored as 0, so the game clock cannot run backwards.
    time.SetTimeScale(-1.0f);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    time.SetTimeScale(0.5f);
    time.Advance(0.05f);
    EXPECT_FLOAT_EQ(time.FrameTime(), 0.025f);
}

}  // namespace
}  // namespace test_core
