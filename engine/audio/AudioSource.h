#pragma once
// Plays a clip from its object: volume, looping, play and stop, and how far into the clip it is.
// A source plays only while it is active; disabling or deactivating it stops the sound.

#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioService;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // The new clip sounds from the next Play; what plays now goes on.
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }
    // 0 to 1; applies at once to what is playing.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // Takes effect at the next Play.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Plays the clip whenever the source becomes active.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    // From the start of the clip, cutting off what this source was playing. Does nothing without a
    // clip or while the source is inactive.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip (wrapping when looping); 0 when not playing.
    float Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioService;

    // The audio phase: forgets a voice that has finished.
    void Refresh();

    AudioService* _service = nullptr;
    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    VoiceId _voice = 0;
    bool _voiceLoops = false;
    double _startTime = 0.0;  // real time at Play
};

}  // namespace engine
