#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/PeakLimiter.h"

namespace {

constexpr int Rate = 44100;

// A stereo sine of that amplitude, both channels alike.
std::vector<float> Tone(float amplitude, float seconds, float hz = 220.0f) {
    std::vector<float> samples(2 * static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < samples.size() / 2; ++i) {
        const float level = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / Rate);
        samples[2 * i] = level;
        samples[2 * i + 1] = level;
    }
    return samples;
}

float Peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

TEST(PeakLimiter, WhatStaysUnderTheCeilingPassesUntouched) {
    engine::PeakLimiter limiter(Rate);
    const std::vector<float> quiet = Tone(0.88f, 1.0f, 55.0f);
    std::vector<float> out = quiet;
    limiter.Process(out.data(), out.size() / 2, 2);
    EXPECT_EQ(out, quiet);
    EXPECT_EQ(limiter.Gain(), 1.0f);
}

TEST(PeakLimiter, ALoudStretchStaysUnderTheCeilingAndTheQuietAfterItComesBackSmoothly) {
    engine::PeakLimiter limiter(Rate);
    // Half a second of a sum six times too loud for the output, then a quiet tone.
    std::vector<float> samples = Tone(6.0f, 0.5f);
    const std::size_t loudEnd = samples.size();
    const std::vector<float> quiet = Tone(0.3f, 1.5f);
    samples.insert(samples.end(), quiet.begin(), quiet.end());
    // Processed in device-sized buffers, as the mixer does.
    for (std::size_t at = 0; at < samples.size(); at += 2048) {
        limiter.Process(samples.data() + at, std::min<std::size_t>(1024, (samples.size() - at) / 2), 2);
    }
    EXPECT_LE(Peak(samples), limiter.Ceiling());
    // The loud stretch is held at the ceiling, not squashed far below it.
    EXPECT_GT(Peak(samples, loudEnd - 2 * Rate / 10, loudEnd), 0.95f * limiter.Ceiling());
    // The quiet tone's level climbs back without a jump, 50 ms window by window, and is whole
    // again within a second.
    const std::size_t window = 2 * Rate / 20;
    float previous = Peak(samples, loudEnd, loudEnd + window);
    for (std::size_t at = loudEnd + window; at + window <= samples.size(); at += window) {
        const float level = Peak(samples, at, at + window);
        EXPECT_GE(level, previous * 0.999f) << "the gain fell back during the quiet tone";
        EXPECT_LE(level, previous * 1.35f + 0.02f) << "the gain jumped";
        previous = level;
    }
    EXPECT_NEAR(Peak(samples, loudEnd + 2 * Rate, loudEnd + 3 * Rate), 0.3f, 0.003f);
}

}  // namespace
