/*
 * Simulates playback by bookkeeping alone: each voice stores its clip, volume, loop flag and start
 * time, and its progress is worked out from the clock when asked. Play fills a free slot, Stop
 * frees it at once, and Update frees one-shot voices whose time is up. The queries look a voice up
 * by id, so a freed one reads as not playing.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

VoiceId HeadlessAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) {
        return 0;
    }
    // The id and the play count advance even when no slot is taken, so the caller still gets a
    // nonzero id.
    const VoiceId voice = _nextVoice++;
    ++_playCount;
    // A clip without length is over as soon as it starts, unless it loops.
    if (clip->Length() > 0.0f || loop) {
        auto slot =
            std::find_if(_voices.begin(), _voices.end(), [](const Voice& kept) { return kept.id == 0; });
        // The list grows only when no slot is free; emplace returns a fresh iterator, valid even
        // if the storage moved.
        if (slot == _voices.end()) {
            slot = _voices.emplace(_voices.end());
        }
        *slot = Voice{voice, std::move(clip), std::clamp(volume, 0.0f, 1.0f), loop, Now()};
    }
    return voice;
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
    if (Voice* playing = Find(voice)) {
        Free(*playing);
    }
}

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* playing = Find(voice)) {
        playing->volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void HeadlessAudioBackend::Update(float realDeltaSeconds) {
    _updatedTime += std::max(0.0f, realDeltaSeconds);
    const double now = Now();
    for (Voice& voice : _voices) {
        // Free slots are tested first because they hold no clip to ask for a length. The tolerance
        // is taken off the length, so a clock reading short by no more than that still ends the
        // voice.
        if (voice.id != 0 && !voice.loop &&
            now - voice.start >= voice.clip->Length() - Time::DeadlineTolerance) {
            Free(voice);
        }
    }
}

int HeadlessAudioBackend::ActiveVoiceCount() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& voice) { return voice.id != 0; }));
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) const {
    // Free slots carry id 0, so searching for 0 would return one of them as if it were playing.
    if (voice == 0) {
        return nullptr;
    }
    const auto found =
        std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& kept) { return kept.id == voice; });
    return found != _voices.end() ? &*found : nullptr;
}

HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) {
    if (voice == 0) {
        return nullptr;
    }
    const auto found =
        std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& kept) { return kept.id == voice; });
    return found != _voices.end() ? &*found : nullptr;
}

float HeadlessAudioBackend::Volume(VoiceId voice) const {
    const Voice* playing = Find(voice);
    return playing != nullptr ? playing->volume : -1.0f;
}

float HeadlessAudioBackend::Elapsed(VoiceId voice) const {
    const Voice* playing = Find(voice);
    if (playing == nullptr) {
        return -1.0f;
    }
    // A looping two-second clip reads 1 after five seconds. A loop of zero length keeps the raw
    // elapsed time, as fmod by zero gives no number.
    const double elapsed = Now() - playing->start;
    const double length = playing->clip->Length();
    return static_cast<float>(playing->loop && length > 0.0 ? std::fmod(elapsed, length) : elapsed);
}

std::string HeadlessAudioBackend::ClipName(VoiceId voice) const {
    const Voice* playing = Find(voice);
    return playing != nullptr ? playing->clip->Name() : std::string();
}

}  // namespace engine
