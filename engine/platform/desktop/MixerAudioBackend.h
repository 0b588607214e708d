#pragma once
// Plays clips through the sound device with SDL2_mixer. Each clip is converted once to the device's
// rate and kept; every Play starts a voice of its own, so sounds overlap freely and none is ever
// dropped. The voices are summed in floating point in the mixer's output stage, and a peak limiter
// turns the sum down whenever it would pass -1 dBFS, so a crowd of overlapping hits never clips.

#include <SDL_mixer.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/PeakLimiter.h"

namespace engine {

class MixerAudioBackend final : public IAudioBackend {
public:
    // Voices kept room for before the list has to grow: more than a big battle sounds at once.
    static constexpr std::size_t ReservedVoices = 128;

    // The mixer on the default device, or nullptr with the reason when there is no sound device.
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error = nullptr);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

    int ConvertedClipCount() const { return static_cast<int>(_converted.size()); }
    // Voices sounding now.
    int VoiceCount() const;
    // Samples whose sum reached full scale before the limiter took it back under: how often the
    // output would have clipped without it.
    std::size_t OverloadedSamples() const { return _overloadedSamples.load(); }

private:
    using Samples = std::vector<float>;
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const Samples> samples;  // mono at the device's rate
    };
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Samples> samples;
        std::size_t position = 0;
        float volume = 1.0f;
        bool loop = false;
    };

    explicit MixerAudioBackend(int frequency, int channels);
    std::shared_ptr<const Samples> SamplesFor(const std::shared_ptr<const AudioClip>& clip);
    // The mixer's output stage, on the audio thread: adds the voices to what the mixer wrote.
    static void MixInto(void* backend, Uint8* stream, int length);
    void Mix(Sint16* stream, std::size_t frames);

    int _frequency = 0;
    int _deviceChannels = 0;
    std::map<const AudioClip*, Converted> _converted;
    VoiceId _nextVoice = 1;

    // Shared with the audio thread.
    mutable std::mutex _lock;
    std::vector<Voice> _voices;
    // The audio thread's own.
    std::vector<float> _mix;
    PeakLimiter _limiter;
    std::atomic<std::size_t> _overloadedSamples{0};
};

// Reads every "<name>.wav" in the folder as a clip called <name> (mono samples at the file's rate);
// files that are no WAV are skipped with a warning.
std::vector<AudioClip> LoadWavClips(const std::string& folder);

// The folder the build renders the game's sounds to.
std::string DefaultSoundsFolder();

}  // namespace engine
