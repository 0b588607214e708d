/*
 * Checks the three ways to make a clip: from samples, from a recipe and from a bare length. Length
 * and sample rate fix how many samples Render gives, so the expected sizes follow from multiplying
 * the two. Recipes are also checked for range, fades and repeatable output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;
using engine::AudioRecipe;

TEST(AudioClipTest, SampledClipLengthComesFromItsSamples) {
    // 22050 samples at 44100 per second last 0.5 s.
    const AudioClip clip = AudioClip::FromSamples("Buy", std::vector<float>(22050, 0.1f), 44100);
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
    EXPECT_EQ(clip.Render().size(), 22050u);
    // A broken rate falls back to the default instead of dividing by zero.
    EXPECT_EQ(AudioClip::FromSamples("x", std::vector<float>(441, 0.0f), 0).SampleRate(),
              AudioClip::DefaultSampleRate);
}

TEST(AudioClipTest, RecipesRenderTheSameBoundedSamplesEveryTime) {
    for (const auto waveform :
         {AudioRecipe::Waveform::Sine, AudioRecipe::Waveform::Square, AudioRecipe::Waveform::Triangle,
          AudioRecipe::Waveform::Saw, AudioRecipe::Waveform::Noise}) {
        SCOPED_TRACE(static_cast<int>(waveform));
        AudioRecipe recipe;
        recipe.waveform = waveform;
        recipe.startFrequency = 880.0f;
        recipe.endFrequency = 220.0f;
        recipe.amplitude = 0.8f;
        const AudioClip clip = AudioClip::FromRecipe("Merge", 0.25f, recipe, 8000);
        const std::vector<float> samples = clip.Render();
        // 0.25 s at 8000 samples per second.
        ASSERT_EQ(samples.size(), 2000u);
        // Holds for Noise too, so its samples may not differ between renders.
        EXPECT_EQ(samples, clip.Render());
        // Compares magnitudes, so a deep negative sample counts as the peak.
        const float peak = std::abs(*std::max_element(
            samples.begin(), samples.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LE(peak, 0.8f + 1e-6f);
        // The lower bound catches a waveform that renders as silence.
        EXPECT_GT(peak, 0.3f);
        // Faded in from silence and out to it.
        EXPECT_EQ(samples.front(), 0.0f);
        EXPECT_LT(std::abs(samples.back()), 0.02f);
    }
}

TEST(AudioClipTest, ASilentClipHasLengthButNoSound) {
    const AudioClip clip("placeholder", 0.1f);
    EXPECT_FLOAT_EQ(clip.Length(), 0.1f);
    const std::vector<float> samples = clip.Render();
    // 0.1 s at 44100 samples per second.
    EXPECT_EQ(samples.size(), 4410u);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; }));
    // A negative length is clamped to zero.
    EXPECT_EQ(AudioClip("negative", -1.0f).Length(), 0.0f);
}

}  // namespace
