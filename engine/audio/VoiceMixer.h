#pragma once
// Sums the playing voices into an output block the way every sound device backend does: each clip is
// converted once to the output's rate and kept, every Play starts a voice of its own (sounds overlap
// freely, none is dropped), the voices are added in floating point, and a peak limiter turns the sum down
// whenever it would pass -1 dBFS, so a crowd of overlapping hits never clips. Not thread-safe: a backend
// whose output runs on another thread guards it with its own lock.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/PeakLimiter.h"

namespace engine {

class VoiceMixer {
public:
    using Samples = std::vector<float>;
    // Mono samples at the clip's rate to mono samples at the output's; empty when it cannot convert.
    using Converter = std::function<Samples(Samples samples, int fromRate, int toRate)>;

    // Voices kept room for before the list has to grow: more than a big battle sounds at once.
    static constexpr std::size_t ReservedVoices = 128;

    // Without a converter, clips at another rate are resampled linearly.
    explicit VoiceMixer(int sampleRate, Converter convert = {});

    int SampleRate() const { return _sampleRate; }

    // The clip's samples at the output's rate, converted on its first use; none for a clip without sound.
    std::shared_ptr<const Samples> SamplesFor(const std::shared_ptr<const AudioClip>& clip);
    int ConvertedClipCount() const { return static_cast<int>(_converted.size()); }

    // A new voice of these samples from their start; 0 for no samples. Volume is clamped to 0 to 1.
    VoiceId Start(std::shared_ptr<const Samples> samples, float volume, bool loop);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    int VoiceCount() const { return static_cast<int>(_voices.size()); }

    // Adds the voices' next `frames` frames to `out` (`channels` interleaved, each clip heard from the
    // middle at the same level on every channel), then limits the sum. Returns how many samples of the
    // sum reached full scale before the limiter took them back under.
    std::size_t Mix(float* out, std::size_t frames, int channels);
    // Moves every voice on by `frames` without output: time passing while nothing is heard.
    void Skip(std::size_t frames);

private:
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const Samples> samples;
    };
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Samples> samples;
        std::size_t position = 0;
        float volume = 1.0f;
        bool loop = false;
    };

    int _sampleRate;
    Converter _convert;
    std::map<const AudioClip*, Converted> _converted;
    VoiceId _nextVoice = 1;
    std::vector<Voice> _voices;
    std::vector<float> _mono;
    PeakLimiter _limiter;
};

// Linear interpolation between neighbouring samples: the converter for a rate no one else converts.
VoiceMixer::Samples ResampleLinear(VoiceMixer::Samples samples, int fromRate, int toRate);

}  // namespace engine
