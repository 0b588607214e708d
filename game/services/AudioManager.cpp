/*
 * Finds the table row for a sound kind, sends its haptic preset, then plays its clip on a pooled
 * source. Play stamps each source with an end time, Take reuses an object whose time is over or
 * has Make build one, and OnUpdate switches off the ended ones by the same game clock. Reserve
 * fills that pool ahead of a battle. Make records the template's settings and Take puts them back,
 * so a reused source starts out like a new one.
 */
#include "game/services/AudioManager.h"

#include <algorithm>
#include <cmath>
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
    // The first player to start stays registered. A later one destroys its whole game object,
    // other components included, and returns before it can take over.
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

// The first row of a kind wins if the table holds duplicates. The pointer goes into _gameSounds,
// so it is good only until SetGameSounds replaces the table.
const GameSound* AudioManager::Row(SoundType soundType) const {
    for (const GameSound& sound : _gameSounds) {
        if (sound.SoundType == soundType) {
            return &sound;
        }
    }
    return nullptr;
}

void AudioManager::Reserve(SoundType soundType, float playsPerSecond) {
    const GameSound* row = Row(soundType);
    if (row == nullptr || !_audioSourceTemplate) {
        return;
    }
    // This draws from the variety stream just as a play does; whichever take comes back will do,
    // since variants last as long as the clip.
    std::shared_ptr<const engine::AudioClip> clip = ClipOf(*row);
    const float life = (clip ? clip->Length() : 0.0f) + 1.0f;
    // The result window's sound and a spare on top.
    constexpr std::size_t Others = 2;
    // A 0.5 s clip lives 1.5 s; at 4 plays per second that is 6 overlapping objects, so 8 are
    // kept. A negative rate counts as zero and still leaves the 2 others.
    const auto count = static_cast<std::size_t>(std::ceil(std::max(0.0f, playsPerSecond) * life)) + Others;
    const glm::vec3 position = GetTransform().Position();
    for (std::size_t kept = _sources.CountOf(this); kept < count; ++kept) {
        Make(position, 0.0, false);
    }
    engine::AudioService& service = engine::AudioService::Of(GetEngine());
    service.ReserveSources(service.Sources().size() + _sources.Size());
}

void AudioManager::Play(SoundType soundType) {
    const GameSound* row = Row(soundType);
    if (row == nullptr) {
        engine::Log::Warning("AudioManager: no sound for kind " +
                             std::to_string(static_cast<int>(soundType)));
        return;
    }
    // The haptic comes before the sound checks, so a player with the sound off still feels it.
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
    // The row's clip and volume must follow Take, which writes the template's own values to a
    // reused source.
    source->SetClip(std::move(clip));
    source->SetVolume(row->Volume);
    source->Play();
}

engine::AudioSource* AudioManager::Take(double endTime) {
    const glm::vec3 position = GetTransform().Position();
    if (engine::GameObject* object = _sources.Take(this, endTime)) {
        engine::AudioSource* source = object->GetComponent<engine::AudioSource>();
        if (source == nullptr) {
            source = object->AddComponent<engine::AudioSource>();
        }
        // Everything the last sound changed is restored, and the object moved, before SetActive
        // switches it on.
        source->SetClip(_templateSettings.clip);
        source->SetVolume(_templateSettings.volume);
        source->SetLoop(_templateSettings.loop);
        source->SetPlayOnAwake(_templateSettings.playOnAwake);
        object->GetTransform().SetPositionAndRotation(position, engine::Identity());
        object->SetActive(true);
        return source;
    }
    // Read before Make, which adds to the same pool. The spares are built along with the source
    // that was needed and stay switched off for later sounds.
    const std::size_t spares = _sources.SparesFor(this);
    engine::AudioSource* source = Make(position, endTime, true);
    for (std::size_t i = 0; i < spares; ++i) {
        Make(position, endTime, false);
    }
    return source;
}

engine::AudioSource* AudioManager::Make(glm::vec3 position, double endTime, bool playing) {
    engine::GameObject* object = GetScene().Instantiate(_audioSourceTemplate, position);
    engine::AudioSource* source = object->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = object->AddComponent<engine::AudioSource>();
    }
    // Read straight after instantiation, before Play puts a row's clip and volume on the source;
    // later these would no longer be the template's values.
    _templateSettings = {source->Clip(), source->Volume(), source->Loop(), source->PlayOnAwake()};
    _sources.Add(*object, this, endTime, playing);
    return source;
}

void AudioManager::OnUpdate() {
    _sources.SwitchOffEnded(GetEngine().GetTime().PreciseGameTime());
}

void AudioManager::OnDestroy() {
    _sources.DestroyAll(GetScene());
}

std::shared_ptr<const engine::AudioClip> AudioManager::ClipOf(const GameSound& row) {
    const std::shared_ptr<const engine::AudioClip>* named = &row.Clip;
    if (!row.Variants.empty()) {
        // With two variants, pick 0 is the row's own clip, 1 is Variants[0] and 2 is Variants[1];
        // the indexing relies on Range leaving out its upper bound.
        const int pick = _variety.Range(0, static_cast<int>(row.Variants.size()) + 1);
        named = pick == 0 ? &row.Clip : &row.Variants[static_cast<std::size_t>(pick - 1)];
    }
    if (!*named) {
        return nullptr;
    }
    std::shared_ptr<const engine::AudioClip> registered =
        engine::AudioService::Of(GetEngine()).FindClip((*named)->Name());
    return registered ? registered : *named;
}

}  // namespace game
