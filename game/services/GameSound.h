#pragma once
// One row of the sound table: the kind, its clip, its haptic preset and its volume.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/platform/sdk/IHaptics.h"
#include "game/services/SoundType.h"

namespace game {

struct GameSound {
    game::SoundType SoundType = game::SoundType::Merge;
    std::shared_ptr<const engine::AudioClip> Clip;
    engine::HapticPreset Haptic = engine::HapticPreset::None;
    float Volume = 1.0f;
};

}  // namespace game
