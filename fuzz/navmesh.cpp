// A kept navigation mesh's tile as the player's disk may hold it, in a kept file whose checksum matches
// (a broken disk or an edited file both get that far): the reader refuses it, or every query the
// battle makes on it (snapping, paths, rays, a crowd walking) runs without a crash or a hang.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavPolygonGrid.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr char Magic[8] = {'M', 'F', 'N', 'A', 'V', 'M', '0', '1'};

template <class T>
void Append(std::vector<std::uint8_t>& bytes, const T& value) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), first, first + sizeof value);
}

// The kept file for a battlefield of no input around the tile, with the checksum it needs.
std::vector<std::uint8_t> KeptFile(const std::uint8_t* tile, std::size_t size) {
    std::int32_t polygons = 0;
    if (size >= sizeof(dtMeshHeader)) {
        dtMeshHeader header;
        std::memcpy(&header, tile, sizeof header);
        polygons = header.polyCount;
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= tile[i];
        hash *= 1099511628211ull;
    }
    std::vector<std::uint8_t> bytes(Magic, Magic + sizeof Magic);
    Append(bytes, std::uint64_t{0});
    Append(bytes, polygons);
    Append(bytes, static_cast<std::uint64_t>(size));
    Append(bytes, hash);
    bytes.insert(bytes.end(), tile, tile + size);
    return bytes;
}

struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// What a battle asks of its mesh, between points spread over the tile's box.
void Play(const dtNavMesh& mesh) {
    const dtMeshHeader& header = *mesh.getTile(0)->header;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(&mesh, 512))) {
        return;
    }
    const dtQueryFilter filter;
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    float points[5][3];
    dtPolyRef refs[5] = {};
    for (int i = 0; i < 5; ++i) {
        const float share = 0.1f + 0.2f * static_cast<float>(i);
        for (int axis = 0; axis < 3; ++axis) {
            const float along = axis == 2 ? 1.0f - share : share;
            points[i][axis] = header.bmin[axis] + (header.bmax[axis] - header.bmin[axis]) * along;
        }
        float nearest[3];
        query->findNearestPoly(points[i], extents, &filter, &refs[i], nearest);
    }
    if (std::unique_ptr<engine::NavPolygonGrid> grid = engine::NavPolygonGrid::Of(mesh)) {
        for (const float* point : points) {
            engine::NearestPolyQuery nearest(*query, point);
            grid->Search(point, 4.0f, filter, nearest);
        }
    }
    if (refs[0] != 0 && refs[4] != 0) {
        dtPolyRef path[64];
        int count = 0;
        query->findPath(refs[0], refs[4], points[0], points[4], &filter, path, &count, 64);
        float straight[64 * 3];
        int corners = 0;
        if (count > 0) {
            query->findStraightPath(points[0], points[4], path, count, straight, nullptr, nullptr, &corners,
                                    64);
        }
        float t = 0.0f;
        float normal[3];
        query->raycast(refs[0], points[0], points[4], &filter, &t, normal, path, &count, 64);
        float reached[3];
        dtPolyRef visited[16];
        query->moveAlongSurface(refs[0], points[0], points[4], &filter, reached, visited, &count, 16);
    }
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(4, 1.0f, const_cast<dtNavMesh*>(&mesh))) {
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = 0.3f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.0f;
    params.collisionQueryRange = 4.0f;
    params.pathOptimizationRange = 9.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    for (int i = 0; i < 4; ++i) {
        const int agent = crowd->addAgent(points[i], &params);
        if (agent >= 0 && refs[4 - i] != 0) {
            crowd->requestMoveTarget(agent, refs[4 - i], points[4 - i]);
        }
    }
    for (int step = 0; step < 10; ++step) {
        crowd->update(0.1f, nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog quiet;
    const engine::NavMeshBuilder::Result found = engine::NavMeshCache::Parse(KeptFile(data, size), {});
    if (!found.mesh) {
        if (found.error.empty()) {
            abort();  // a tile refused with no reason
        }
        return 0;
    }
    Play(*found.mesh);
    return 0;
}
