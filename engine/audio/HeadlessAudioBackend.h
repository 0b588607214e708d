#pragma once
// Plays silently and keeps time: a voice lasts its clip's length in real seconds (the time scale does
// not slow sounds, as on a sound device). The clock is the engine's real time when one is given, so a
// sound played during a frame starts at that frame's instant; without one it is the sum of the updates.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class HeadlessAudioBackend final : public IAudioBackend {
public:
    // Room for as many voices at once as a sound device mixes, before the list has to grow.
    static constexpr std::size_t ReservedVoices = 32;

    HeadlessAudioBackend() { _voices.reserve(ReservedVoices); }
    // `clock` gives the current real time in seconds.
    explicit HeadlessAudioBackend(std::function<double()> clock) : _clock(std::move(clock)) {
        _voices.reserve(ReservedVoices);
    }

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void Update(float realDeltaSeconds) override;

    // For tests: what is sounding now, and how much has been started so far.
    int ActiveVoiceCount() const;
    int PlayCount() const { return _playCount; }
    // -1 for a voice that is not playing.
    float Volume(VoiceId voice) const;
    float Elapsed(VoiceId voice) const;
    // The clip of a voice that is playing; "" otherwise.
    std::string ClipName(VoiceId voice) const;

private:
    // A slot of the voice list; id 0 marks a free one, taken again by a later Play.
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        double start = 0.0;
    };

    double Now() const { return _clock ? _clock() : _updatedTime; }
    // The slot playing that voice, or none.
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);
    static void Free(Voice& voice) {
        voice.id = 0;
        voice.clip.reset();
    }

    // Slots are reused, so a steady stream of sounds takes no memory.
    std::vector<Voice> _voices;
    std::function<double()> _clock;
    double _updatedTime = 0.0;
    VoiceId _nextVoice = 1;
    int _playCount = 0;
};

}  // namespace engine
