/*
 * Follows the loudest channel of each frame with an envelope that rises at once, holds, then
 * decays by a fixed factor, and scales the frame down while the envelope is above the ceiling. The
 * envelope and the hold count carry over between Process calls, so a stream may come in blocks of
 * any length.
 */
#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// At 44100 Hz the default settings give a hold of 882 frames and a decay of exp(-1/11025), which
// takes the envelope to about 37% in 0.25 s.
PeakLimiter::PeakLimiter(int sampleRate, Settings settings)
    : _ceiling(std::clamp(settings.ceiling, 0.01f, 1.0f)),
      _holdFrames(
          std::max(0, static_cast<int>(std::lround(settings.holdSeconds * static_cast<float>(sampleRate))))),
      _release(static_cast<float>(std::exp(
          -1.0 / (std::max(1e-4, static_cast<double>(settings.releaseSeconds)) * std::max(1, sampleRate))))) {
}

void PeakLimiter::Process(float* samples, std::size_t frames, int channels) {
    const auto width = static_cast<std::size_t>(std::max(channels, 1));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float* at = samples + frame * width;
        float peak = 0.0f;
        for (std::size_t channel = 0; channel < width; ++channel) {
            peak = std::max(peak, std::abs(at[channel]));
        }
        // A peak equal to the envelope counts too, so a steady level keeps renewing the hold.
        if (peak >= _envelope) {
            _envelope = peak;
            _held = _holdFrames;
        } else if (_held > 0) {
            --_held;
        } else {
            _envelope = std::max(peak, _envelope * _release);
        }
        if (_envelope > _ceiling) {
            const float gain = _ceiling / _envelope;
            for (std::size_t channel = 0; channel < width; ++channel) {
                // Clamped too, so float rounding cannot lift a sample a hair over the ceiling.
                at[channel] = std::clamp(at[channel] * gain, -_ceiling, _ceiling);
            }
        }
    }
}

float PeakLimiter::Gain() const {
    return _envelope > _ceiling ? _ceiling / _envelope : 1.0f;
}

}  // namespace engine
