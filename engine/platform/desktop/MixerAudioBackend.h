#pragma once
// Plays clips through the sound device with SDL2_mixer: each clip is converted once to the device's
// format and kept; every Play takes a free mixer channel, so sounds overlap freely.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"

namespace engine {

class MixerAudioBackend final : public IAudioBackend {
public:
    // Mixer channels: the most sounds heard at once; a sound beyond them is skipped.
    static constexpr int Channels = 32;

    // The mixer on the default device, or nullptr with the reason when there is no sound device.
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error = nullptr);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

    int ConvertedClipCount() const { return static_cast<int>(_chunks.size()); }

private:
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<Uint8> bytes;
        Mix_Chunk chunk{};
    };
    MixerAudioBackend() = default;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int ChannelOf(VoiceId voice) const;

    int _frequency = 0;
    Uint16 _format = 0;
    int _deviceChannels = 0;
    std::map<const AudioClip*, std::unique_ptr<Converted>> _chunks;
    std::vector<VoiceId> _channelVoice = std::vector<VoiceId>(Channels, 0);
    VoiceId _nextVoice = 1;
};

// Reads every "<name>.wav" in the folder as a clip called <name> (mono samples at the file's rate);
// files that are no WAV are skipped with a warning.
std::vector<AudioClip> LoadWavClips(const std::string& folder);

// The folder the build writes the game's synthesised sounds to.
std::string DefaultSoundsFolder();

}  // namespace engine
