/*
 * Builds clips and turns them into mono float samples. The factories fill a clip with either
 * stored samples or a recipe, and Render returns the stored samples if there are any, otherwise
 * the rendered recipe, otherwise silence. Rendering carries a phase and a noise state from one
 * Wave call to the next; both are local to Render, so the clip itself stays unchanged.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Phase counts cycles, not radians, and only its fraction shapes the wave. The triangle starts at
// -1, crosses 0 at a quarter cycle and peaks at 1 at the half. Noise ignores the phase and
// advances the caller's state once per call.
float Wave(AudioRecipe::Waveform waveform, double phase, std::uint32_t& noise) {
    const double cycle = phase - std::floor(phase);
    switch (waveform) {
        case AudioRecipe::Waveform::Sine:
            return static_cast<float>(std::sin(kTwoPi * cycle));
        case AudioRecipe::Waveform::Square:
            return cycle < 0.5 ? 1.0f : -1.0f;
        case AudioRecipe::Waveform::Triangle:
            return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
        case AudioRecipe::Waveform::Saw:
            return static_cast<float>(2.0 * cycle - 1.0);
        case AudioRecipe::Waveform::Noise:
            // A fixed linear congruential sequence, so a clip renders the same every time.
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly; divided by 2^23 they span 0 to just under 2, so
            // the result lies in [-1, 1).
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : _name(std::move(name)), _length(std::max(0.0f, lengthSeconds)) {}

AudioClip AudioClip::FromSamples(std::string name, std::vector<float> samples, int sampleRate) {
    AudioClip clip(std::move(name), 0.0f);
    clip._sampleRate = sampleRate >= 1 ? sampleRate : DefaultSampleRate;
    // Must read the size before the move below. 22050 samples at 44100 give 0.5 seconds.
    clip._length = static_cast<float>(static_cast<double>(samples.size()) / clip._sampleRate);
    clip._samples = std::move(samples);
    return clip;
}

AudioClip AudioClip::FromRecipe(std::string name, float lengthSeconds, const AudioRecipe& recipe,
                                int sampleRate) {
    AudioClip clip(std::move(name), lengthSeconds);
    clip._sampleRate = sampleRate >= 1 ? sampleRate : DefaultSampleRate;
    clip._recipe = recipe;
    return clip;
}

std::vector<float> AudioClip::Render() const {
    if (!_samples.empty() || !_recipe) {
        return !_samples.empty() ? _samples
                                 : std::vector<float>(static_cast<std::size_t>(_length * _sampleRate), 0.0f);
    }
    const AudioRecipe& recipe = *_recipe;
    const auto count = static_cast<std::size_t>(static_cast<double>(_length) * _sampleRate);
    std::vector<float> samples(count);
    const double length = _length > 0.0f ? _length : 1.0;
    double phase = 0.0;
    std::uint32_t noise = 0x12345678u;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / _sampleRate;
        const double frequency =
            recipe.startFrequency + (recipe.endFrequency - recipe.startFrequency) * (t / length);
        double envelope = 1.0;
        if (recipe.attack > 0.0f && t < recipe.attack) {
            envelope = t / recipe.attack;
        }
        // Where the fades overlap, the lower one wins. With length 0.04 and release 0.05, a sample
        // at 0.01 is already down to 0.03 / 0.05 = 0.6.
        if (recipe.release > 0.0f && length - t < recipe.release) {
            envelope = std::min(envelope, (length - t) / recipe.release);
        }
        const float amplitude = std::clamp(recipe.amplitude, 0.0f, 1.0f);
        samples[i] = amplitude * static_cast<float>(envelope) * Wave(recipe.waveform, phase, noise);
        // Summing the phase step by step keeps the wave continuous while the pitch sweeps; 441 Hz
        // at 44100 adds 0.01 cycle per sample.
        phase += frequency / _sampleRate;
    }
    return samples;
}

}  // namespace engine
