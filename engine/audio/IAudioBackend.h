#pragma once
// What plays sounds: a clip on a voice with a volume, stopped or finished. The headless backend plays
// silently; the desktop one mixes through the sound device.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// 0 is no voice; ids are never reused, so a stale id just reads as not playing.
using VoiceId = std::uint32_t;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // Starts the clip from its beginning; 0 when it cannot be played. Volume is 0 to 1.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // False once the voice finished or was stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Once per frame, in the audio phase, with the real seconds the frame took.
    virtual void Update(float realDeltaSeconds) { (void)realDeltaSeconds; }
};

}  // namespace engine
