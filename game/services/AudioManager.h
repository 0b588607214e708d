#pragma once
// Plays one-shot sounds with their haptic presets, as far as the player's switches allow.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/services/GameSound.h"

namespace engine {
class IHaptics;
}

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

    void Play(SoundType soundType);

protected:
    void OnStart() override;

private:
    engine::Routine PlayRoutine(engine::Ref<engine::GameObject> copy, float length);
    // The sound a row names: the clip the platform registered under the row clip's name (the
    // desktop's effects), else the row's own, which headless runs play silently for its length.
    std::shared_ptr<const engine::AudioClip> ClipOf(const GameSound& row);
    engine::IHaptics& Haptics();

    static engine::Ref<AudioManager> _instance;

    engine::Prefab _audioSourceTemplate;
    std::vector<GameSound> _gameSounds;
};

}  // namespace game
