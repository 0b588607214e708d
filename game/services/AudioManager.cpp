#include "game/services/AudioManager.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdk/LocalHaptics.h"
#include "game/profile/User.h"

namespace game {

engine::Ref<AudioManager> AudioManager::_instance;

namespace {
// Without a haptics service installed by the platform, presets go to the debug log.
engine::LocalHaptics& FallbackHaptics() {
    static engine::LocalHaptics haptics;
    return haptics;
}
}  // namespace

void AudioManager::OnStart() {
    if (_instance && _instance.Get() != this) {
        GetScene().Destroy(&GetGameObject());
        return;
    }
    _instance = this;
}

engine::IHaptics& AudioManager::Haptics() {
    engine::IHaptics* haptics = GetEngine().GetService<engine::IHaptics>();
    return haptics != nullptr ? *haptics : FallbackHaptics();
}

void AudioManager::Play(SoundType soundType) {
    const GameSound* row = nullptr;
    for (const GameSound& sound : _gameSounds) {
        if (sound.SoundType == soundType) {
            row = &sound;
            break;
        }
    }
    if (row == nullptr) {
        engine::Log::Warning("AudioManager: no sound for kind " +
                             std::to_string(static_cast<int>(soundType)));
        return;
    }
    if (User::IsVibrationOn()) {
        Haptics().Play(row->Haptic);
    }
    if (!User::IsSoundOn() || !_audioSourceTemplate) {
        return;
    }
    std::shared_ptr<const engine::AudioClip> clip = ClipOf(*row);
    const float length = clip ? clip->Length() : 0.0f;
    // Timed as a wait of the clip's length plus a second from now would be.
    const double endTime = GetEngine().GetTime().PreciseGameTime() + static_cast<double>(length + 1.0f);
    engine::AudioSource* source = Take(endTime);
    source->SetClip(std::move(clip));
    source->SetVolume(row->Volume);
    source->Play();
}

engine::AudioSource* AudioManager::Take(double endTime) {
    const glm::vec3 position = GetTransform().Position();
    bool gone = false;
    for (Source& kept : _sources) {
        if (kept.playing) {
            continue;
        }
        engine::GameObject* object = kept.object.Get();
        engine::AudioSource* source =
            object != nullptr ? object->GetComponent<engine::AudioSource>() : nullptr;
        gone = gone || source == nullptr;
        if (source == nullptr || object->IsDestroyPending()) {
            continue;
        }
        engine::RetireIdentity(*object);
        kept.object = object;
        kept.playing = true;
        kept.endTime = endTime;
        source->SetClip(kept.clip);
        source->SetVolume(kept.volume);
        source->SetLoop(kept.loop);
        source->SetPlayOnAwake(kept.playOnAwake);
        object->GetTransform().SetPositionAndRotation(position, engine::Identity());
        object->SetActive(true);
        return source;
    }
    if (gone) {
        std::erase_if(_sources, [](const Source& kept) {
            return kept.object.Get() == nullptr ||
                   kept.object->GetComponent<engine::AudioSource>() == nullptr;
        });
    }
    // None is free: a quarter more are made at once and kept switched off, so a crowd of sounds
    // bigger than any before, later in the battle, still finds one.
    const std::size_t spares = _sources.size() / 4;
    engine::AudioSource* source = Make(position, endTime);
    for (std::size_t i = 0; i < spares; ++i) {
        Make(position, endTime);
        _sources.back().playing = false;
        _sources.back().object->SetActive(false);
    }
    return source;
}

engine::AudioSource* AudioManager::Make(glm::vec3 position, double endTime) {
    engine::GameObject* object = GetScene().Instantiate(_audioSourceTemplate, position);
    engine::AudioSource* source = object->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = object->AddComponent<engine::AudioSource>();
    }
    _sources.push_back(Source{engine::Ref<engine::GameObject>(object), endTime, true, source->Clip(),
                              source->Volume(), source->Loop(), source->PlayOnAwake()});
    return source;
}

void AudioManager::OnUpdate() {
    const double now = GetEngine().GetTime().PreciseGameTime();
    for (Source& kept : _sources) {
        if (kept.playing && now + engine::Time::DeadlineTolerance >= kept.endTime) {
            kept.playing = false;
            if (engine::GameObject* object = kept.object.Get()) {
                object->SetActive(false);
            }
        }
    }
}

void AudioManager::OnDestroy() {
    for (Source& kept : _sources) {
        if (engine::GameObject* object = kept.object.Get()) {
            GetScene().Destroy(object);
        }
    }
    _sources.clear();
}

std::shared_ptr<const engine::AudioClip> AudioManager::ClipOf(const GameSound& row) {
    if (!row.Clip) {
        return nullptr;
    }
    std::shared_ptr<const engine::AudioClip> registered =
        engine::AudioService::Of(GetEngine()).FindClip(row.Clip->Name());
    return registered ? registered : row.Clip;
}

}  // namespace game
