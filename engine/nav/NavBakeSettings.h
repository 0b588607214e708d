#pragma once
// How a navigation mesh is voxelised and which agent it is cut for.

namespace engine {

struct NavBakeSettings {
    // Horizontal and vertical voxel size in world units; smaller is more exact and slower to bake.
    float cellSize = 0.15f;
    float cellHeight = 0.05f;
    // The agent the walkable area is shrunk for: its radius keeps paths that far from edges and
    // obstacles. Larger agents still walk the same mesh.
    float agentRadius = 0.3f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlopeDegrees = 45.0f;
    // A bake whose voxel grid would hold more cells than this fails instead of eating the memory.
    long long maxCells = 16LL * 1024 * 1024;
};

}  // namespace engine
