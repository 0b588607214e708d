#pragma once
// A half-line for ray casts: an origin and a unit direction.

#include "engine/math/Math.h"

namespace engine {

struct Ray {
    Ray() = default;
    // The direction is normalised here; a zero direction stays zero and such a ray hits nothing.
    Ray(glm::vec3 origin, glm::vec3 direction) : origin(origin), direction(Normalized(direction)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
