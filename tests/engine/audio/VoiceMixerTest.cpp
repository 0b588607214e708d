/*
 * Feeds the mixer clips of a few known samples and compares the output with sums worked out by
 * hand. A clip goes through SamplesFor, which gives samples at the mixer's rate, then Start, which
 * gives a voice id. Mix and Skip both move the voices on, and a voice ends when its samples run
 * out or on Stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/VoiceMixer.h"

namespace {

// The helper's clips and most mixers here share this rate, so one clip sample is one output frame
// and expected values can be listed sample by sample.
constexpr int Rate = 1000;

std::shared_ptr<const engine::AudioClip> Clip(std::vector<float> samples, int rate = Rate) {
    return std::make_shared<const engine::AudioClip>(
        engine::AudioClip::FromSamples("clip", std::move(samples), rate));
}

// `frames` stereo frames mixed from silence.
std::vector<float> Mixed(engine::VoiceMixer& mixer, std::size_t frames, std::size_t* overloaded = nullptr) {
    std::vector<float> out(frames * 2, 0.0f);
    const std::size_t loud = mixer.Mix(out.data(), frames, 2);
    if (overloaded != nullptr) {
        *overloaded = loud;
    }
    return out;
}

TEST(VoiceMixer, VoicesAddUpAtTheirVolumesOnBothChannelsUntilEachEnds) {
    engine::VoiceMixer mixer(Rate);
    const engine::VoiceId longer = mixer.Start(mixer.SamplesFor(Clip({0.1f, 0.1f, 0.1f, 0.1f})), 1.0f, false);
    const engine::VoiceId shorter = mixer.Start(mixer.SamplesFor(Clip({0.4f, 0.4f})), 0.5f, false);
    ASSERT_NE(longer, shorter);
    // 0.1 * 1.0 + 0.4 * 0.5 = 0.3 on each channel. The shorter voice has used both its samples, so
    // it counts as finished when this call returns, not at the next one.
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<float>{0.3f, 0.3f, 0.3f, 0.3f}));
    EXPECT_FALSE(mixer.IsPlaying(shorter));
    EXPECT_TRUE(mixer.IsPlaying(longer));
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f, 0.0f, 0.0f}));
    EXPECT_FALSE(mixer.IsPlaying(longer));
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(VoiceMixer, ALoopWrapsAndStopsOnlyWhenStopped) {
    engine::VoiceMixer mixer(Rate);
    const engine::VoiceId voice = mixer.Start(mixer.SamplesFor(Clip({0.1f, 0.2f, 0.3f})), 1.0f, true);
    std::vector<float> left;
    const std::vector<float> out = Mixed(mixer, 7);
    for (std::size_t i = 0; i < out.size(); i += 2) {
        left.push_back(out[i]);
    }
    EXPECT_EQ(left, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    // Time passing unheard moves it on just as far.
    mixer.Skip(4);
    // Seven frames over three samples left the loop at index 1; four skipped make 5, which wraps
    // to index 2, the 0.3.
    EXPECT_FLOAT_EQ(Mixed(mixer, 1)[0], 0.3f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(VoiceMixer, SkippingPastAClipsEndFinishesIt) {
    engine::VoiceMixer mixer(Rate);
    const engine::VoiceId voice = mixer.Start(mixer.SamplesFor(Clip({0.5f, 0.5f, 0.5f})), 1.0f, false);
    mixer.Skip(2);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Skip(1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(VoiceMixer, ACrowdOfVoicesIsLimitedUnderTheCeilingAndCountedAsOverload) {
    engine::VoiceMixer mixer(Rate);
    const auto samples = mixer.SamplesFor(Clip(std::vector<float>(200, 0.5f)));
    for (int i = 0; i < 20; ++i) {
        mixer.Start(samples, 1.0f, false);
    }
    std::size_t overloaded = 0;
    const std::vector<float> out = Mixed(mixer, 100, &overloaded);
    // Twenty voices of 0.5 add up to 10, so everything is too loud. The count is of samples, not
    // frames: 100 stereo frames give 200.
    EXPECT_EQ(overloaded, out.size());
    const float peak = std::abs(*std::max_element(
        out.begin(), out.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_LE(peak, 0.891f);
    EXPECT_GT(peak, 0.85f);
}

TEST(VoiceMixer, AClipAtAnotherRateIsConvertedOnceToTheOutputsRate) {
    engine::VoiceMixer mixer(2 * Rate);
    const auto clip = Clip({0.0f, 0.4f, 0.8f, 0.4f});
    const auto samples = mixer.SamplesFor(clip);
    ASSERT_NE(samples, nullptr);
    ASSERT_EQ(samples->size(), 8u);
    // At twice the rate, index 1 falls halfway between the clip's 0.0 and 0.4, and index 2 lands
    // on the clip's own second sample.
    EXPECT_FLOAT_EQ((*samples)[1], 0.2f);
    EXPECT_FLOAT_EQ((*samples)[2], 0.4f);
    // Asking again must give the same pointer, not an equal copy: the conversion is kept for the
    // clip.
    EXPECT_EQ(mixer.SamplesFor(clip), samples);
    EXPECT_EQ(mixer.ConvertedClipCount(), 1);
}

TEST(VoiceMixer, NothingToPlayGivesNoVoice) {
    engine::VoiceMixer mixer(Rate);
    EXPECT_EQ(mixer.SamplesFor(nullptr), nullptr);
    EXPECT_EQ(mixer.SamplesFor(Clip({})), nullptr);
    // Id 0 means no voice, so the null that SamplesFor gives for an empty clip can go on through
    // Start and IsPlaying without a check.
    EXPECT_EQ(mixer.Start(nullptr, 1.0f, false), 0u);
    EXPECT_FALSE(mixer.IsPlaying(0));
}

}  // namespace
