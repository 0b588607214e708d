#pragma once
// The two armies' colours, told apart by hue and brightness alike (blue against orange, which
// colour-blind players see apart too): the units' uniforms, their ground rings and health bars.

#include "engine/math/Math.h"

namespace game {

struct SideColors {
    static constexpr glm::vec4 Ally{0.16f, 0.5f, 1.0f, 1.0f};
    static constexpr glm::vec4 Enemy{1.0f, 0.5f, 0.08f, 1.0f};

    static constexpr glm::vec4 For(bool isEnemy) { return isEnemy ? Enemy : Ally; }
};

}  // namespace game
