#pragma once
// One multiplier of the result window's wheel: its highlight, its label and the multiplier it pays.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace game {

struct WheelSegment {
    engine::Ref<engine::GameObject> selectRoot;  // shown while the segment is highlighted
    engine::Ref<engine::Label> text;             // reads "x2", "x1.5", ...
    float multiplier = 1.0f;
};

}  // namespace game
