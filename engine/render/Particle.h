#pragma once
// One live particle of a particle system, in world space.

#include "engine/math/Math.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    double birthTime = 0.0;  // on the game clock
    float lifetime = 1.0f;
    float size = 1.0f;
    glm::vec4 color{1.0f};

    // 0 when born, 1 at the end of its life.
    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace engine
