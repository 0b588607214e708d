/*
 * Plays clips on SDL_mixer channels and loads WAV files into clips. Play asks ChunkFor for the
 * clip in the device's format, converting it on first use and caching it by address, then starts
 * it on a free channel and records a fresh voice id there. Stop, IsPlaying and SetVolume look that
 * id up again, so an id whose channel has been reused matches nothing. Cached chunks point into
 * memory the backend owns, which has to outlast any channel playing them.
 */
#include "engine/platform/desktop/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = std::string("no audio: ") + SDL_GetError();
        }
        return nullptr;
    }
    // A buffer of 1024 sample frames at 44100 Hz holds about 23 ms of sound.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error != nullptr) {
            *error = std::string("no audio device: ") + Mix_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    // The device may settle on another format than the one requested, so clips are converted to
    // what is read back here.
    Mix_QuerySpec(&backend->_frequency, &backend->_format, &backend->_deviceChannels);
    Mix_AllocateChannels(Channels);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the members are destroyed, because the channels read from the bytes
    // held in _chunks.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = _chunks.find(clip.get());
    if (found != _chunks.end()) {
        // The key is a bare address, which a later clip can reuse. The weak pointer tells the two
        // apart: once the old clip is gone, lock gives null and cannot equal the live clip.
        if (found->second->clip.lock() == clip) {
            return &found->second->chunk;
        }
        // A new clip at a freed clip's address: nothing may still play the old bytes.
        for (int channel = 0; channel < Channels; ++channel) {
            if (Mix_GetChunk(channel) == &found->second->chunk) {
                Mix_HaltChannel(channel);
            }
        }
        _chunks.erase(found);
    }
    const std::vector<float> samples = clip->Render();
    if (samples.empty()) {
        return nullptr;
    }
    // Mono float at the clip's rate to the device's format, through SDL's converter.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->SampleRate(), _format,
                          static_cast<Uint8>(_deviceChannels), _frequency) < 0) {
        Log::Warning("audio: cannot convert the clip " + clip->Name() + ": " + SDL_GetError());
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    // Held weakly, so the cache does not keep a clip alive.
    converted->clip = clip;
    cvt.len = static_cast<int>(samples.size() * sizeof(float));
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len times
    // len_mult. For example, 1000 mono float samples are 4000 bytes going in.
    converted->bytes.resize(static_cast<std::size_t>(cvt.len) *
                            static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(converted->bytes.data(), samples.data(), static_cast<std::size_t>(cvt.len));
    cvt.buf = converted->bytes.data();
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("audio: cannot convert the clip " + clip->Name() + ": " + SDL_GetError());
        return nullptr;
    }
    const int length = cvt.needed != 0 ? cvt.len_cvt : cvt.len;
    // Trimmed before abuf is taken, since the chunk's pointer must refer to the vector's final
    // storage.
    converted->bytes.resize(static_cast<std::size_t>(length));
    // Zero marks the bytes as not the mixer's to free; the vector owns them.
    converted->chunk.allocated = 0;
    converted->chunk.abuf = converted->bytes.data();
    converted->chunk.alen = static_cast<Uint32>(length);
    converted->chunk.volume = MIX_MAX_VOLUME;
    Mix_Chunk* chunk = &converted->chunk;
    // Moving the unique_ptr leaves the Converted object in place, so the chunk pointer taken above
    // stays valid, also as the map grows.
    _chunks[clip.get()] = std::move(converted);
    return chunk;
}

VoiceId MixerAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (clip == nullptr) {
        return 0;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return 0;
    }
    // Channel -1 asks for the first free one; a loop count of -1 repeats endlessly and 0 plays
    // once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= Channels) {
        return 0;  // every channel busy: this sound is dropped
    }
    // A channel keeps its volume from the sound before, so it is set on each play. A volume of 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const VoiceId voice = _nextVoice++;
    // Overwriting the entry retires the previous voice on this channel, so its old id can no
    // longer affect the new sound.
    _channelVoice[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    // Zero also fills the slots of channels not yet used, so without this check it would match one
    // of them.
    if (voice == 0) {
        return -1;
    }
    for (int channel = 0; channel < Channels; ++channel) {
        if (_channelVoice[static_cast<std::size_t>(channel)] == voice) {
            return channel;
        }
    }
    return -1;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    // A finished voice keeps its slot until the channel is reused, so the mixer is asked whether
    // it still sounds.
    if (channel >= 0 && Mix_Playing(channel) != 0) {
        Mix_HaltChannel(channel);
    }
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

std::vector<AudioClip> LoadWavClips(const std::string& folder) {
    std::vector<AudioClip> clips;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".wav") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the clip order repeatable.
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
        // The rate is the same on both sides, so just the sample format and channel count change.
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) >= 0) {
            std::vector<Uint8> bytes(static_cast<std::size_t>(length) *
                                     static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
            std::memcpy(bytes.data(), buffer, length);
            cvt.buf = bytes.data();
            cvt.len = static_cast<int>(length);
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                const int out = cvt.needed != 0 ? cvt.len_cvt : cvt.len;
                // The converted length is in bytes: 8000 bytes make 2000 float samples.
                samples.resize(static_cast<std::size_t>(out) / sizeof(float));
                std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
            }
        }
        SDL_FreeWAV(buffer);
        // A failed conversion also ends here, with samples still empty and the WAV buffer already
        // freed.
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
    // A folder set at build time takes precedence over the relative one, which depends on the
    // working directory.
    return MF_SOUNDS_DIR;
#else
    return "sounds";
#endif
}

}  // namespace engine
