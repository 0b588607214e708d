#pragma once
// One row of the sound table: the kind, its clip, its haptic preset and its volume.

#include <string>

#include "engine/platform/sdk/IHaptics.h"
#include "game/services/SoundType.h"

namespace game {

struct GameSound {
    game::SoundType SoundType = game::SoundType::Merge;
    // The clip's name and length in seconds.
    std::string Clip;
    float ClipLength = 0.0f;
    engine::HapticPreset Haptic = engine::HapticPreset::None;
    float Volume = 1.0f;
};

}  // namespace game
