#pragma once
// One row of the sound table: the kind, its clip, its haptic preset and its volume, and other takes
// of the clip that may sound instead, so a sound heard over and over does not repeat exactly.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/sdk/IHaptics.h"
#include "game/services/SoundType.h"

namespace game {

struct GameSound {
    game::SoundType SoundType = game::SoundType::Merge;
    std::shared_ptr<const engine::AudioClip> Clip;
    engine::HapticPreset Haptic = engine::HapticPreset::None;
    float Volume = 1.0f;
    // Each play picks the clip or one of these at random (from a stream of its own, so the choice
    // never touches the game's random numbers); they last as long as the clip.
    std::vector<std::shared_ptr<const engine::AudioClip>> Variants = {};
};

}  // namespace game
