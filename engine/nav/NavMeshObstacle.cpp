/*
 * Turns the obstacle's local box into a world-space one for the bake, applying the transform's
 * position, rotation and scale.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Transform.h"

namespace engine {

NavMeshGeometry::Box NavMeshObstacle::WorldBox() const {
    const Transform& transform = GetTransform();
    NavMeshGeometry::Box box;
    box.center = transform.TransformPoint(center);
    box.size = size * transform.LossyScale();
    box.rotation = transform.Rotation();
    return box;
}

}  // namespace engine
