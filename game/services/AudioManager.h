#pragma once
// Plays one-shot sounds with their haptic presets, as far as the player's switches allow. The sound
// objects are kept and played again once their time is over, so a battle full of hits builds none.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedCopies.h"
#include "game/services/GameSound.h"

namespace engine {
class AudioClip;
class AudioSource;
class IHaptics;
}  // namespace engine

namespace game {

class AudioManager : public engine::Component {
public:
    // The registered player of the current scene, or none.
    static AudioManager* Instance() { return _instance.Get(); }

    void SetAudioSourceTemplate(engine::Prefab audioSourceTemplate) {
        _audioSourceTemplate = std::move(audioSourceTemplate);
    }
    void SetGameSounds(std::vector<GameSound> sounds) { _gameSounds = std::move(sounds); }
    const std::vector<GameSound>& GameSounds() const { return _gameSounds; }

    // The sound plays from an object of the template's at this player's position, which lives the
    // clip's length plus a second of game time; then it is switched off and kept for a later sound.
    void Play(SoundType soundType);

    // Keeps enough sound objects for `playsPerSecond` sounds of the kind overlapping for their whole
    // lives, and a few for others, made now and switched off. More are still made when a busier
    // moment needs them: every call plays.
    void Reserve(SoundType soundType, float playsPerSecond);

    // Sound objects kept, playing or waiting to be played again.
    std::size_t PoolSize() const { return _sources.Size(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The source as the template makes it, restored before each reuse.
    struct SourceSettings {
        std::shared_ptr<const engine::AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool playOnAwake = false;
    };

    const GameSound* Row(SoundType soundType) const;
    // A sound object that is free to play again, or a new one; switched on at this player's position.
    engine::AudioSource* Take(double endTime);
    // A new sound object from the template, kept as playing until `endTime` or switched off.
    engine::AudioSource* Make(glm::vec3 position, double endTime, bool playing);
    // The sound a row names, or one of its variants: the clip the platform registered under that
    // name (the desktop's effects), else the row's own, which headless runs play silently for its
    // length.
    std::shared_ptr<const engine::AudioClip> ClipOf(const GameSound& row);
    engine::IHaptics& Haptics();

    static engine::Ref<AudioManager> _instance;

    engine::Prefab _audioSourceTemplate;
    std::vector<GameSound> _gameSounds;
    engine::TimedCopies _sources;
    SourceSettings _templateSettings;
    // Picks among a row's variants; sounds only, never the game's stream.
    engine::Random _variety;
};

}  // namespace game
