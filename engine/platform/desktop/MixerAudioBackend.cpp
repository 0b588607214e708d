#include "engine/platform/desktop/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = std::string("no audio: ") + SDL_GetError();
        }
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error != nullptr) {
            *error = std::string("no audio device: ") + Mix_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The mixer keeps the format it was asked for (SDL converts for the device), so the output stage
    // always sees 16-bit samples.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
        if (error != nullptr) {
            *error = "no audio device: the mixer did not open in 16-bit samples";
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer's own channels stay unused: the voices are summed in the output stage instead, where
    // the sum can go past full scale before the limiter brings it back.
    Mix_AllocateChannels(0);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(frequency, channels));
    Mix_SetPostMix(&MixerAudioBackend::MixInto, backend.get());
    return backend;
}

MixerAudioBackend::MixerAudioBackend(int frequency, int channels)
    : _frequency(frequency), _deviceChannels(channels), _limiter(frequency) {
    _voices.reserve(ReservedVoices);
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const MixerAudioBackend::Samples> MixerAudioBackend::SamplesFor(
    const std::shared_ptr<const AudioClip>& clip) {
    auto found = _converted.find(clip.get());
    if (found != _converted.end()) {
        if (found->second.clip.lock() == clip) {
            return found->second.samples;
        }
        // A new clip at a freed clip's address; voices still playing the old one keep its samples.
        _converted.erase(found);
    }
    std::vector<float> samples = clip->Render();
    if (samples.empty()) {
        return nullptr;
    }
    // Mono float at the clip's rate to mono float at the device's rate, through SDL's converter.
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->SampleRate(), AUDIO_F32SYS, 1, _frequency);
    if (built < 0) {
        Log::Warning("audio: cannot convert the clip " + clip->Name() + ": " + SDL_GetError());
        return nullptr;
    }
    if (built > 0) {
        const std::size_t count = samples.size();
        cvt.len = static_cast<int>(count * sizeof(float));
        std::vector<Uint8> bytes(static_cast<std::size_t>(cvt.len) *
                                 static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(bytes.data(), samples.data(), count * sizeof(float));
        cvt.buf = bytes.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("audio: cannot convert the clip " + clip->Name() + ": " + SDL_GetError());
            return nullptr;
        }
        samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    }
    auto converted = std::make_shared<const Samples>(std::move(samples));
    _converted[clip.get()] = Converted{clip, converted};
    return converted;
}

VoiceId MixerAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (clip == nullptr) {
        return 0;
    }
    std::shared_ptr<const Samples> samples = SamplesFor(clip);
    if (samples == nullptr || samples->empty()) {
        return 0;
    }
    const VoiceId voice = _nextVoice++;
    const std::lock_guard<std::mutex> lock(_lock);
    _voices.push_back(Voice{voice, std::move(samples), 0, std::clamp(volume, 0.0f, 1.0f), loop});
    return voice;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    const std::lock_guard<std::mutex> lock(_lock);
    std::erase_if(_voices, [voice](const Voice& playing) { return playing.id == voice; });
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    if (voice == 0) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(_lock);
    return std::any_of(_voices.begin(), _voices.end(),
                       [voice](const Voice& playing) { return playing.id == voice; });
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    const std::lock_guard<std::mutex> lock(_lock);
    for (Voice& playing : _voices) {
        if (playing.id == voice) {
            playing.volume = std::clamp(volume, 0.0f, 1.0f);
        }
    }
}

int MixerAudioBackend::VoiceCount() const {
    const std::lock_guard<std::mutex> lock(_lock);
    return static_cast<int>(_voices.size());
}

void MixerAudioBackend::MixInto(void* backend, Uint8* stream, int length) {
    auto* self = static_cast<MixerAudioBackend*>(backend);
    const std::size_t frameBytes = sizeof(Sint16) * static_cast<std::size_t>(self->_deviceChannels);
    self->Mix(reinterpret_cast<Sint16*>(stream), static_cast<std::size_t>(std::max(length, 0)) / frameBytes);
}

void MixerAudioBackend::Mix(Sint16* stream, std::size_t frames) {
    const auto width = static_cast<std::size_t>(_deviceChannels);
    // The buffer is sized on the first callback; the device asks for the same length every time.
    if (_mix.size() < frames * (width + 1)) {
        _mix.resize(frames * (width + 1));
    }
    float* const mono = _mix.data();
    float* const out = _mix.data() + frames;
    std::fill(mono, mono + frames, 0.0f);
    {
        const std::lock_guard<std::mutex> lock(_lock);
        for (Voice& voice : _voices) {
            const Samples& samples = *voice.samples;
            std::size_t frame = 0;
            while (frame < frames && voice.position < samples.size()) {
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
        std::erase_if(_voices, [](const Voice& voice) { return voice.position >= voice.samples->size(); });
    }
    // Every clip is mono, heard from the middle: the same level on every channel, added to whatever
    // the mixer itself wrote.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < width; ++channel) {
            out[frame * width + channel] =
                mono[frame] + static_cast<float>(stream[frame * width + channel]) / 32768.0f;
        }
    }
    const std::size_t overloaded = static_cast<std::size_t>(
        std::count_if(out, out + frames * width, [](float level) { return std::abs(level) >= 1.0f; }));
    if (overloaded > 0) {
        _overloadedSamples.fetch_add(overloaded, std::memory_order_relaxed);
    }
    _limiter.Process(out, frames, _deviceChannels);
    for (std::size_t i = 0; i < frames * width; ++i) {
        stream[i] = static_cast<Sint16>(std::lround(std::clamp(out[i], -1.0f, 1.0f) * 32767.0f));
    }
}

std::vector<AudioClip> LoadWavClips(const std::string& folder) {
    std::vector<AudioClip> clips;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".wav") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length) == nullptr) {
            Log::Warning("audio: skipping " + path.string() + ": " + SDL_GetError());
            continue;
        }
        // Down to mono float at the file's own rate.
        SDL_AudioCVT cvt;
        std::vector<float> samples;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) >= 0) {
            std::vector<Uint8> bytes(static_cast<std::size_t>(length) *
                                     static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
            std::memcpy(bytes.data(), buffer, length);
            cvt.buf = bytes.data();
            cvt.len = static_cast<int>(length);
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                const int out = cvt.needed != 0 ? cvt.len_cvt : cvt.len;
                samples.resize(static_cast<std::size_t>(out) / sizeof(float));
                std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
            }
        }
        SDL_FreeWAV(buffer);
        if (samples.empty()) {
            Log::Warning("audio: skipping " + path.string() + ": cannot read its samples");
            continue;
        }
        clips.push_back(AudioClip::FromSamples(path.stem().string(), std::move(samples), spec.freq));
    }
    return clips;
}

std::string DefaultSoundsFolder() {
#ifdef MF_SOUNDS_DIR
    return MF_SOUNDS_DIR;
#else
    return "sounds";
#endif
}

}  // namespace engine
