#pragma once
// The engine's sound: the backend that plays, the audio sources that are active, and a registry of
// clips by name. Sounds keep real time (the engine's unscaled clock): the game's time scale neither
// slows nor freezes them, as on a sound device. In the frame's audio phase the backend is updated with
// the frame's real length and the sources let go of the sounds that have finished.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/IFrameSystem.h"

namespace engine {

class AudioSource;
class Engine;

class AudioService final : public IFrameSystem {
public:
    explicit AudioService(Engine& engine);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // The engine's service, installed on first use with the headless backend.
    static AudioService& Of(Engine& engine);

    IAudioBackend& Backend() const { return *_backend; }
    // Swaps the backend (the desktop's mixer); what was playing stops. None restores the headless one.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);

    // Names may repeat: lookups return the clip registered first; none when nothing matches.
    std::shared_ptr<const AudioClip> RegisterClip(AudioClip clip);
    std::shared_ptr<const AudioClip> FindClip(std::string_view name) const;
    // Registers each clip whose name none has yet: a clip the game registered itself keeps its sound.
    void RegisterNewClips(std::vector<AudioClip> clips);

    // Room for `count` active sources, so sources kept for later sounds become active without growth.
    void ReserveSources(std::size_t count) { _sources.reserve(count); }
    // Active sources, in the order they became active.
    const std::vector<AudioSource*>& Sources() const { return _sources; }

private:
    friend class AudioSource;

    void Tick(FramePhase phase, Engine& engine) override;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    Engine& _engine;
    std::unique_ptr<IAudioBackend> _backend;
    std::vector<std::shared_ptr<const AudioClip>> _clips;
    std::vector<AudioSource*> _sources;
};

}  // namespace engine
