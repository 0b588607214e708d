#pragma once
// Bakes a Detour navigation mesh from walkable geometry with Recast (one tile, rebuilt from scratch).

#include <memory>
#include <string>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshGeometry.h"

class dtNavMesh;

namespace engine {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
public:
    struct Result {
        NavMeshPtr mesh;    // none when the bake failed
        std::string error;  // what stopped the bake, "" on success
        int polygonCount = 0;
    };

    static Result Build(const NavMeshGeometry& geometry, const NavBakeSettings& settings);
};

}  // namespace engine
