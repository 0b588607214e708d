/*
 * Runs at most one backend voice per source, reached through the service the source joins when
 * enabled. A nonzero _voice is a sound this source started and has not yet stopped or noticed as
 * finished.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSource::~AudioSource() {
    // Torn down without its disable step: the sound must not outlive the source.
    if (_service != nullptr) {
        Stop();
        _service->Remove(*this);
    }
}

void AudioSource::OnEnable() {
    // Joining comes first, because Play does nothing without a service.
    AudioService::Of(GetEngine()).Add(*this);
    if (_playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // Stop reaches the backend through _service, which Remove clears, so the order matters.
    Stop();
    if (_service != nullptr) {
        _service->Remove(*this);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_service != nullptr && _voice != 0) {
        _service->Backend().SetVolume(_voice, _volume);
    }
}

void AudioSource::Play() {
    Stop();
    if (!_clip || _service == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    _voice = _service->Backend().Play(_clip, _volume, _loop);
    // Remembered separately, since _loop may change while this voice keeps the mode it started
    // with.
    _voiceLoops = _loop;
    _startTime = GetEngine().GetTime().PreciseRealTime();
}

void AudioSource::Stop() {
    if (_service != nullptr && _voice != 0) {
        _service->Backend().Stop(_voice);
    }
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    return _service != nullptr && _voice != 0 && _service->Backend().IsPlaying(_voice);
}

float AudioSource::Time() const {
    if (!IsPlaying()) {
        return 0.0f;
    }
    const double elapsed = GetEngine().GetTime().PreciseRealTime() - _startTime;
    const double length = _clip ? _clip->Length() : 0.0;
    if (length <= 0.0) {
        return static_cast<float>(elapsed);
    }
    // Five seconds into a two-second clip reads 1 when looping; a one-shot is held at 2.
    return static_cast<float>(_voiceLoops ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

void AudioSource::Refresh() {
    // _service is set here, as the service calls this only on the sources it lists.
    if (_voice != 0 && !_service->Backend().IsPlaying(_voice)) {
        _voice = 0;
    }
}

}  // namespace engine
