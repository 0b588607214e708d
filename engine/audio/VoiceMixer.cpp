/*
 * Mixes mono clips into interleaved output at one sample rate. SamplesFor renders a clip, converts
 * it to that rate and caches the result; Start turns those samples into a voice with its own read
 * position. Mix adds the voices to the output block and limits it, while Skip moves the positions
 * on without sound. Both drop the voices that have run out, after which their ids read as not
 * playing.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

VoiceMixer::VoiceMixer(int sampleRate, Converter convert)
    : _sampleRate(std::max(sampleRate, 1)),
      _convert(convert ? std::move(convert) : Converter(&ResampleLinear)),
      _limiter(_sampleRate) {
    _voices.reserve(ReservedVoices);
}

std::shared_ptr<const VoiceMixer::Samples> VoiceMixer::SamplesFor(
    const std::shared_ptr<const AudioClip>& clip) {
    if (clip == nullptr) {
        return nullptr;
    }
    // The cache is keyed by the clip's address alone, so a hit counts only if the clip stored with
    // the entry is still alive and is this one.
    auto found = _converted.find(clip.get());
    if (found != _converted.end()) {
        if (found->second.clip.lock() == clip) {
            return found->second.samples;
        }
        // A new clip at a freed clip's address; voices still playing the old one keep its samples.
        _converted.erase(found);
    }
    Samples samples = clip->Render();
    if (!samples.empty() && clip->SampleRate() != _sampleRate) {
        samples = _convert(std::move(samples), clip->SampleRate(), _sampleRate);
    }
    if (samples.empty()) {
        return nullptr;
    }
    auto converted = std::make_shared<const Samples>(std::move(samples));
    _converted[clip.get()] = Converted{clip, converted};
    return converted;
}

VoiceId VoiceMixer::Start(std::shared_ptr<const Samples> samples, float volume, bool loop) {
    // Empty samples never become a voice; Skip relies on this when it takes a position modulo the
    // length.
    if (samples == nullptr || samples->empty()) {
        return 0;
    }
    const VoiceId voice = _nextVoice++;
    _voices.push_back(Voice{voice, std::move(samples), 0, std::clamp(volume, 0.0f, 1.0f), loop});
    return voice;
}

void VoiceMixer::Stop(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& playing) { return playing.id == voice; });
}

bool VoiceMixer::IsPlaying(VoiceId voice) const {
    return voice != 0 && std::any_of(_voices.begin(), _voices.end(),
                                     [voice](const Voice& playing) { return playing.id == voice; });
}

void VoiceMixer::SetVolume(VoiceId voice, float volume) {
    for (Voice& playing : _voices) {
        if (playing.id == voice) {
            playing.volume = std::clamp(volume, 0.0f, 1.0f);
        }
    }
}

std::size_t VoiceMixer::Mix(float* out, std::size_t frames, int channels) {
    const auto width = static_cast<std::size_t>(std::max(channels, 1));
    // Sized on the first block; an output asks for the same length every time.
    if (_mono.size() < frames) {
        _mono.resize(frames);
    }
    float* const mono = _mono.data();
    // The buffer still holds the previous block, and the voices are added to it.
    std::fill(mono, mono + frames, 0.0f);
    for (Voice& voice : _voices) {
        const Samples& samples = *voice.samples;
        std::size_t frame = 0;
        while (frame < frames && voice.position < samples.size()) {
            // Copies up to the end of the block or of the clip, whichever comes first. A looping
            // clip of 100 samples at position 90 fills a 30-frame block with a run of 10, wraps to
            // 0, then a run of 20, and stands at 20.
            const std::size_t run = std::min(frames - frame, samples.size() - voice.position);
            const float* from = samples.data() + voice.position;
            for (std::size_t i = 0; i < run; ++i) {
                mono[frame + i] += voice.volume * from[i];
            }
            frame += run;
            voice.position += run;
            if (voice.loop && voice.position >= samples.size()) {
                voice.position = 0;
            }
        }
    }
    // Looping voices have wrapped to 0 by now, so only one-shot voices that reached their end are
    // removed.
    std::erase_if(_voices, [](const Voice& voice) { return voice.position >= voice.samples->size(); });
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < width; ++channel) {
            // Added to what `out` already holds, so the caller has to fill the block, with silence
            // or other sound, beforehand.
            out[frame * width + channel] += mono[frame];
        }
    }
    // Counted before the limiter, which would bring these levels down to its ceiling. The count is
    // of single samples, so one loud stereo frame can add two.
    const auto overloaded = static_cast<std::size_t>(
        std::count_if(out, out + frames * width, [](float level) { return std::abs(level) >= 1.0f; }));
    _limiter.Process(out, frames, static_cast<int>(width));
    return overloaded;
}

void VoiceMixer::Skip(std::size_t frames) {
    for (Voice& voice : _voices) {
        const std::size_t length = voice.samples->size();
        // A looping voice of 100 samples at 90 skipped by 30 lands on 20, as Mix would leave it; a
        // one-shot voice lands on 120 and is removed below.
        voice.position = voice.loop ? (voice.position + frames) % length : voice.position + frames;
    }
    std::erase_if(_voices, [](const Voice& voice) { return voice.position >= voice.samples->size(); });
}

VoiceMixer::Samples ResampleLinear(VoiceMixer::Samples samples, int fromRate, int toRate) {
    if (samples.empty() || fromRate < 1 || toRate < 1 || fromRate == toRate) {
        return samples;
    }
    const double step = static_cast<double>(fromRate) / toRate;
    // Keeps the duration: 441 samples from 44100 to 48000 Hz become 480, read 0.91875 apart. At
    // least one sample comes out, however short the input.
    const auto count = static_cast<std::size_t>(
        std::max(1.0, std::floor(static_cast<double>(samples.size()) * toRate / fromRate)));
    VoiceMixer::Samples out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto left = std::min(static_cast<std::size_t>(at), samples.size() - 1);
        // The last outputs can fall past the final input sample: in that example output 479 reads
        // at about 440.08, where both neighbours are sample 440, so its value is held.
        const std::size_t right = std::min(left + 1, samples.size() - 1);
        const auto blend = static_cast<float>(at - static_cast<double>(left));
        out[i] = samples[left] + (samples[right] - samples[left]) * blend;
    }
    return out;
}

}  // namespace engine
