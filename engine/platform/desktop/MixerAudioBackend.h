#pragma once
// Plays clips through the sound device with SDL2_mixer: the voices are summed by the engine's voice
// mixer (each clip converted once to the device's rate by SDL, every Play a voice of its own, the sum
// limited under -1 dBFS) in the mixer's output stage, on the audio thread.

#include <SDL_mixer.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/audio/WavClips.h"

namespace engine {

class MixerAudioBackend final : public IAudioBackend {
public:
    // Voices kept room for before the list has to grow: more than a big battle sounds at once.
    static constexpr std::size_t ReservedVoices = VoiceMixer::ReservedVoices;

    // The mixer on the default device, or nullptr with the reason when there is no sound device.
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error = nullptr);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

    int ConvertedClipCount() const;
    // Voices sounding now.
    int VoiceCount() const;
    // Samples whose sum reached full scale before the limiter took it back under: how often the
    // output would have clipped without it.
    std::size_t OverloadedSamples() const { return _overloadedSamples.load(); }

private:
    explicit MixerAudioBackend(int frequency, int channels);
    // The mixer's output stage, on the audio thread: adds the voices to what the mixer wrote.
    static void MixInto(void* backend, Uint8* stream, int length);
    void Mix(Sint16* stream, std::size_t frames);

    int _deviceChannels = 0;
    // Shared with the audio thread.
    mutable std::mutex _lock;
    VoiceMixer _mixer;
    // The audio thread's own.
    std::vector<float> _mix;
    std::atomic<std::size_t> _overloadedSamples{0};
};

// The folder the build renders the game's sounds to.
std::string DefaultSoundsFolder();

}  // namespace engine
