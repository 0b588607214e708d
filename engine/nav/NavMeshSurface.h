#pragma once
// Declares the walkable ground of a scene and bakes the navigation mesh from it when it is enabled
// (at the end of the scene build), together with the scene's NavMeshObstacles; disabling or
// destroying it takes its ground away again. Fill its fields inside the scene build, before it is
// enabled, or call BuildNavMesh() afterwards. With several surfaces, their ground is baked together
// with the settings of the first one enabled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavWorld;

class NavMeshSurface final : public Component {
public:
    // A level rectangle in the object's local space (x by z), moved, turned and scaled with it.
    struct Ground {
        glm::vec3 center{0.0f};
        glm::vec2 size{10.0f, 10.0f};
    };

    std::vector<Ground> ground;
    // Boxes cut out of the ground, in the object's local space.
    std::vector<NavMeshGeometry::Box> obstacles;
    NavBakeSettings settings;

    // Bakes again from the current ground and obstacles (after moving them). False when the bake
    // failed; the reason is logged and kept by the NavWorld.
    bool BuildNavMesh();
    // Adds this surface's ground and obstacles, in world space.
    void AppendGeometry(NavMeshGeometry& geometry) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    NavWorld* _world = nullptr;
};

}  // namespace engine
