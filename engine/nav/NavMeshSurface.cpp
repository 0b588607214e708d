/*
 * Feeds a surface's rectangles and boxes to the shared bake in world space. Enabling registers the
 * surface and bakes, disabling unregisters it and bakes again, and each bake calls AppendGeometry
 * on the surfaces still registered.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"

namespace engine {

bool NavMeshSurface::BuildNavMesh() {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    return NavWorld::Of(GetEngine()).BakeSurfaces();
}

void NavMeshSurface::AppendGeometry(NavMeshGeometry& geometry) const {
    const Transform& transform = GetTransform();
    for (const Ground& quad : ground) {
        // Half extents in local space: a size of 10 by 10 puts the corners 5 either side of the
        // center before the transform applies.
        const glm::vec3 rx(quad.size.x * 0.5f, 0.0f, 0.0f);
        const glm::vec3 rz(0.0f, 0.0f, quad.size.y * 0.5f);
        geometry.AddQuad(
            transform.TransformPoint(quad.center - rx - rz), transform.TransformPoint(quad.center - rx + rz),
            transform.TransformPoint(quad.center + rx + rz), transform.TransformPoint(quad.center + rx - rz));
    }
    const glm::vec3 scale = transform.LossyScale();
    for (const NavMeshGeometry::Box& local : obstacles) {
        NavMeshGeometry::Box box;
        box.center = transform.TransformPoint(local.center);
        box.size = local.size * scale;
        box.rotation = transform.Rotation() * local.rotation;
        geometry.AddBox(box);
    }
}

void NavMeshSurface::OnEnable() {
    NavWorld& world = NavWorld::Of(GetEngine());
    world.RegisterSurface(*this);
    world.BakeSurfaces();
}

void NavMeshSurface::OnDisable() {
    if (_world != nullptr) {
        // Unregistering sets _world to null, so the reference is taken first for the bake after
        // it.
        NavWorld& world = *_world;
        world.UnregisterSurface(*this);
        world.BakeSurfaces();
    }
}

}  // namespace engine
