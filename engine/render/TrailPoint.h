#pragma once
// One recorded point of a trail: where its object was, and when on the game clock.

#include "engine/math/Math.h"

namespace engine {

struct TrailPoint {
    glm::vec3 position{0.0f};
    double time = 0.0;
};

}  // namespace engine
