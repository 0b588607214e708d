#pragma once
// A box that is cut out of the walkable ground when the navigation mesh is baked (a wall, a crate).
// It is read at bake time only: moving it later changes nothing until the next bake.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavMeshObstacle final : public Component {
public:
    // In the object's local space; the object's rotation and scale apply.
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    NavMeshGeometry::Box WorldBox() const;
};

}  // namespace engine
