/*
 * Keeps the active sources and the registered clips, and drives the backend that plays them. The
 * first call of Of installs the service in the engine and its audio phase; from then on Tick
 * advances the backend and lets the sources drop finished voices. A listed source points back
 * through its _service, which Add and Remove read to tell whether it is already in.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

std::unique_ptr<IAudioBackend> MakeHeadless(Engine& engine) {
    return std::make_unique<HeadlessAudioBackend>([&engine] { return engine.GetTime().PreciseRealTime(); });
}

}  // namespace

AudioService::AudioService(Engine& engine) : _engine(engine), _backend(MakeHeadless(engine)) {}

AudioService::~AudioService() {
    // The engine and the sources refer to the service by plain pointer, so both are detached
    // before it goes.
    _engine.RemoveSystem(this);
    for (AudioSource* source : _sources) {
        source->_service = nullptr;
        source->_voice = 0;
    }
}

AudioService& AudioService::Of(Engine& engine) {
    if (AudioService* service = engine.GetService<AudioService>(); service != nullptr) {
        return *service;
    }
    AudioService& service = engine.AddService(std::make_unique<AudioService>(engine));
    engine.AddSystem(FramePhase::Audio, &service);
    return service;
}

void AudioService::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    // Sources stop before the swap, while the voice ids they hold still belong to the backend that
    // gave them out.
    for (AudioSource* source : _sources) {
        source->Stop();
    }
    _backend = backend ? std::move(backend) : MakeHeadless(_engine);
}

std::shared_ptr<const AudioClip> AudioService::RegisterClip(AudioClip clip) {
    return _clips.emplace_back(std::make_shared<const AudioClip>(std::move(clip)));
}

std::shared_ptr<const AudioClip> AudioService::FindClip(std::string_view name) const {
    const auto found =
        std::find_if(_clips.begin(), _clips.end(),
                     [name](const std::shared_ptr<const AudioClip>& clip) { return clip->Name() == name; });
    return found != _clips.end() ? *found : nullptr;
}

void AudioService::RegisterNewClips(std::vector<AudioClip> clips) {
    for (AudioClip& clip : clips) {
        // Looked up anew for each clip, so of two clips in the list with one name only the first
        // is registered.
        if (FindClip(clip.Name()) == nullptr) {
            RegisterClip(std::move(clip));
        }
    }
}

void AudioService::Tick(FramePhase phase, Engine& engine) {
    (void)phase;
    const float dt = engine.GetTime().UnscaledFrameTime();
    _backend->Update(dt);
    for (AudioSource* source : _sources) {
        source->Refresh();
    }
}

void AudioService::Add(AudioSource& source) {
    if (source._service == this) {
        return;
    }
    _sources.push_back(&source);
    source._service = this;
}

void AudioService::Remove(AudioSource& source) {
    if (source._service != this) {
        return;
    }
    std::erase(_sources, &source);
    source._service = nullptr;
}

}  // namespace engine
