#include "engine/platform/desktop/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

namespace {

// Mono float at the clip's rate to mono float at the device's rate, through SDL's converter.
VoiceMixer::Samples ConvertWithSdl(VoiceMixer::Samples samples, int fromRate, int toRate) {
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, fromRate, AUDIO_F32SYS, 1, toRate);
    if (built < 0) {
        Log::Warning(std::string("audio: cannot convert a clip: ") + SDL_GetError());
        return {};
    }
    if (built > 0) {
        const std::size_t count = samples.size();
        cvt.len = static_cast<int>(count * sizeof(float));
        std::vector<Uint8> bytes(static_cast<std::size_t>(cvt.len) *
                                 static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(bytes.data(), samples.data(), count * sizeof(float));
        cvt.buf = bytes.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning(std::string("audio: cannot convert a clip: ") + SDL_GetError());
            return {};
        }
        samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    }
    return samples;
}

}  // namespace

MixerAudioBackend::MixerAudioBackend(int frequency, int channels)
    : _deviceChannels(channels), _mixer(frequency, &ConvertWithSdl) {}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId MixerAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // The converted clips are the main thread's alone; only the voices are shared with the audio thread.
    std::shared_ptr<const VoiceMixer::Samples> samples = _mixer.SamplesFor(clip);
    const std::lock_guard<std::mutex> lock(_lock);
    return _mixer.Start(std::move(samples), volume, loop);
}

void MixerAudioBackend::Stop(VoiceId voice) {
    const std::lock_guard<std::mutex> lock(_lock);
    _mixer.Stop(voice);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const std::lock_guard<std::mutex> lock(_lock);
    return _mixer.IsPlaying(voice);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    const std::lock_guard<std::mutex> lock(_lock);
    _mixer.SetVolume(voice, volume);
}

int MixerAudioBackend::ConvertedClipCount() const {
    return _mixer.ConvertedClipCount();
}

int MixerAudioBackend::VoiceCount() const {
    const std::lock_guard<std::mutex> lock(_lock);
    return _mixer.VoiceCount();
}

void MixerAudioBackend::MixInto(void* backend, Uint8* stream, int length) {
    auto* self = static_cast<MixerAudioBackend*>(backend);
    const std::size_t frameBytes = sizeof(Sint16) * static_cast<std::size_t>(self->_deviceChannels);
    self->Mix(reinterpret_cast<Sint16*>(stream), static_cast<std::size_t>(std::max(length, 0)) / frameBytes);
}

void MixerAudioBackend::Mix(Sint16* stream, std::size_t frames) {
    const std::size_t count = frames * static_cast<std::size_t>(_deviceChannels);
    // The buffer is sized on the first callback; the device asks for the same length every time.
    if (_mix.size() < count) {
        _mix.resize(count);
    }
    float* const out = _mix.data();
    // The voices are added to whatever the mixer itself wrote.
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(stream[i]) / 32768.0f;
    }
    std::size_t overloaded = 0;
    {
        const std::lock_guard<std::mutex> lock(_lock);
        overloaded = _mixer.Mix(out, frames, _deviceChannels);
    }
    if (overloaded > 0) {
        _overloadedSamples.fetch_add(overloaded, std::memory_order_relaxed);
    }
    for (std::size_t i = 0; i < count; ++i) {
        stream[i] = static_cast<Sint16>(std::lround(std::clamp(out[i], -1.0f, 1.0f) * 32767.0f));
    }
}

std::string DefaultSoundsFolder() {
#ifdef MF_SOUNDS_DIR
    // A folder set at build time takes precedence over the relative one, which depends on the
    // working directory.
    return MF_SOUNDS_DIR;
#else
    return "sounds";
#endif
}

}  // namespace engine
