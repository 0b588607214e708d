#include "game/services/AudioManager.h"

#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
    engine::GameObject* copy = GetScene().Instantiate(_audioSourceTemplate, GetTransform().Position());
    engine::AudioSource* source = copy->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = copy->AddComponent<engine::AudioSource>();
    }
    std::shared_ptr<const engine::AudioClip> clip = ClipOf(*row);
    const float length = clip ? clip->Length() : 0.0f;
    source->SetClip(std::move(clip));
    source->SetVolume(row->Volume);
    StartRoutine(PlayRoutine(engine::Ref<engine::GameObject>(copy), length));
}

std::shared_ptr<const engine::AudioClip> AudioManager::ClipOf(const GameSound& row) {
    if (!row.Clip) {
        return nullptr;
    }
    std::shared_ptr<const engine::AudioClip> registered =
        engine::AudioService::Of(GetEngine()).FindClip(row.Clip->Name());
    return registered ? registered : row.Clip;
}

engine::Routine AudioManager::PlayRoutine(engine::Ref<engine::GameObject> copy, float length) {
    if (engine::AudioSource* source = copy ? copy->GetComponent<engine::AudioSource>() : nullptr) {
        source->Play();
    }
    co_await engine::WaitSeconds(length + 1.0f);
    if (copy) {
        GetScene().Destroy(copy.Get());
    }
}

}  // namespace game
