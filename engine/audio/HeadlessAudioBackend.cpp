#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

VoiceId HeadlessAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) {
        return 0;
    }
    const VoiceId voice = _nextVoice++;
    ++_playCount;
    // A clip without length is over as soon as it starts, unless it loops.
    if (clip->Length() > 0.0f || loop) {
        _voices[voice] = Voice{std::move(clip), std::clamp(volume, 0.0f, 1.0f), loop, Now()};
    }
    return voice;
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
    _voices.erase(voice);
}

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const {
    return _voices.contains(voice);
}

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto found = _voices.find(voice); found != _voices.end()) {
        found->second.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void HeadlessAudioBackend::Update(float realDeltaSeconds) {
    _updatedTime += std::max(0.0f, realDeltaSeconds);
    const double now = Now();
    std::erase_if(_voices, [now](const auto& entry) {
        const Voice& voice = entry.second;
        return !voice.loop && now - voice.start >= voice.clip->Length() - Time::DeadlineTolerance;
    });
}

float HeadlessAudioBackend::Volume(VoiceId voice) const {
    const auto found = _voices.find(voice);
    return found != _voices.end() ? found->second.volume : -1.0f;
}

float HeadlessAudioBackend::Elapsed(VoiceId voice) const {
    const auto found = _voices.find(voice);
    if (found == _voices.end()) {
        return -1.0f;
    }
    const Voice& playing = found->second;
    const double elapsed = Now() - playing.start;
    const double length = playing.clip->Length();
    return static_cast<float>(playing.loop && length > 0.0 ? std::fmod(elapsed, length) : elapsed);
}

std::string HeadlessAudioBackend::ClipName(VoiceId voice) const {
    const auto found = _voices.find(voice);
    return found != _voices.end() ? found->second.clip->Name() : std::string();
}

}  // namespace engine
