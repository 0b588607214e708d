#pragma once
// Keeps a stream of samples under a ceiling without looking ahead: on a peak above the ceiling the
// gain drops at once to meet it, holds a moment, then recovers slowly, so a dense stretch is turned
// down smoothly and whatever stays under the ceiling passes untouched.

#include <cstddef>

namespace engine {

class PeakLimiter {
public:
    struct Settings {
        float ceiling = 0.891f;        // -1 dBFS: no sample leaves louder
        float holdSeconds = 0.02f;     // longer than a low note's period, so the gain does not ride its waves
        float releaseSeconds = 0.25f;  // time constant of the recovery: slow enough not to pump
    };

    explicit PeakLimiter(int sampleRate) : PeakLimiter(sampleRate, Settings{}) {}
    PeakLimiter(int sampleRate, Settings settings);

    // In place: `frames` frames of `channels` interleaved samples, every channel under one gain.
    void Process(float* samples, std::size_t frames, int channels);

    // The gain applied to the last frame, 1 when nothing was loud enough.
    float Gain() const;
    float Ceiling() const { return _ceiling; }

private:
    float _ceiling;
    int _holdFrames;
    float _release;          // per-frame decay of the envelope
    float _envelope = 0.0f;  // the peak the gain follows
    int _held = 0;           // frames the envelope still holds its peak
};

}  // namespace engine
