#pragma once
// The sound one copy of the audio source template plays: its clip, volume and length.

#include <string>

#include "engine/core/Component.h"

namespace game {

class SoundEmitter : public engine::Component {
public:
    std::string clip;
    float volume = 1.0f;
    float length = 0.0f;
    bool playing = false;
};

}  // namespace game
