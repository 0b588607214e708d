#pragma once
// An axis-aligned box in some space, as its minimum and maximum corners.

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    bool Contains(glm::vec3 point) const {
        return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
    }
};

}  // namespace engine
