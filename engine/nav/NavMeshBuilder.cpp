/*
 * Turns ground triangles and obstacle boxes into a one-tile Detour mesh by running Recast's stages
 * in sequence: voxelise, filter, compact, cut, erode, partition, outline, polygonise, add height
 * detail, pack. Each stage works on what earlier ones produced, so their order matters, and a
 * stage that reports failure ends the bake with an error and no mesh. The intermediate structures
 * sit in unique_ptrs whose deleters call the matching Recast free function, so an early return
 * releases them. One log is shared by the stages, and its first error is added to the message
 * naming the stage that failed.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

// Detour's own free function must be used, as the mesh came from dtAllocNavMesh; it also releases
// tile data loaded with DT_TILE_FREE_DATA.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// Polygon flag every walkable polygon carries; the default query filter walks anything flagged.
constexpr unsigned short kWalkFlag = 1;
// Six is the most Detour accepts per polygon; a larger value would make dtCreateNavMeshData refuse
// the mesh.
constexpr int kVertsPerPoly = 6;

// Keeps the first error Recast reports, so a failed bake can say why.
class BuildLog final : public rcContext {
public:
    // Passing true switches logging on; without it rcContext would not forward messages to doLog
    // and FirstError would stay empty.
    BuildLog() : rcContext(true) {}
    const std::string& FirstError() const { return _error; }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && _error.empty()) {
            _error.assign(message, static_cast<std::size_t>(std::max(length, 0)));
        }
    }

private:
    std::string _error;
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

NavMeshBuilder::Result Fail(std::string error) {
    NavMeshBuilder::Result result;
    result.error = std::move(error);
    return result;
}

// Gives "navigation bake failed at the regions", for instance, followed by a colon and Recast's
// message when one was logged.
std::string Step(const char* step, const BuildLog& log) {
    std::string text = std::string("navigation bake failed at ") + step;
    if (!log.FirstError().empty()) {
        text += ": " + log.FirstError();
    }
    return text;
}

bool Finite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Build divides by both cell sizes, so they must be above zero. Radius and climb may be zero,
// meaning no shrinking and no step. NaN and infinity are refused throughout.
bool ValidSettings(const NavBakeSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    return positive(s.cellSize) && positive(s.cellHeight) && positive(s.agentHeight) &&
           std::isfinite(s.agentRadius) && s.agentRadius >= 0.0f && std::isfinite(s.maxClimb) &&
           s.maxClimb >= 0.0f && std::isfinite(s.maxSlopeDegrees) && s.maxSlopeDegrees > 0.0f &&
           s.maxSlopeDegrees < 90.0f;
}

// The outline of a box seen from above (convex hull of its eight corners in x-z) and its height range.
struct Footprint {
    std::vector<float> vertices;  // x, y, z per point, y unused by Recast
    float minY = 0.0f;
    float maxY = 0.0f;
};

// Projects the corners onto x-z, sorts them by x then z, and builds the hull as a lower and an
// upper chain. An upright unit box yields eight points in four coinciding pairs, which reduce to
// four hull corners. A box seen edge-on reduces to two points, which Build skips.
Footprint BoxFootprint(const NavMeshGeometry::Box& box) {
    std::vector<glm::vec2> points;
    Footprint footprint;
    footprint.minY = INFINITY;
    footprint.maxY = -INFINITY;
    const glm::vec3 half = glm::abs(box.size) * 0.5f;
    // The three bits of i pick the sign on each axis: i = 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                              (i & 4) ? half.z : -half.z);
        const glm::vec3 world = box.center + box.rotation * local;
        points.emplace_back(world.x, world.z);
        footprint.minY = std::min(footprint.minY, world.y);
        footprint.maxY = std::max(footprint.maxY, world.y);
    }
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const glm::vec2& p : points) {
        // Drops the last point unless the path turns strictly left at it. The "<=" also removes
        // duplicate and collinear points, which the projection of an upright box always produces.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) {
            --k;
        }
        hull[k++] = p;
    }
    // Walks back from the point before the last one, closing the outline. The limit `lower` stops
    // this pass from removing points of the finished lower chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The closing pass ends on the starting point again, so that repeat is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    for (const glm::vec2& p : hull) {
        footprint.vertices.insert(footprint.vertices.end(), {p.x, 0.0f, p.y});
    }
    return footprint;
}

}  // namespace

NavMeshBuilder::Result NavMeshBuilder::Build(const NavMeshGeometry& geometry,
                                             const NavBakeSettings& settings) {
    // Emptiness is judged by triangles alone, so input holding nothing but boxes ends here.
    if (geometry.Empty()) {
        return Fail("navigation bake has no walkable ground");
    }
    if (!ValidSettings(settings)) {
        return Fail("navigation bake settings are out of range (sizes must be positive, slope below 90)");
    }
    if (!Finite(geometry.Vertices())) {
        return Fail("navigation ground has a vertex that is not a finite number");
    }
    for (const NavMeshGeometry::Box& box : geometry.Boxes()) {
        // A NaN or infinity in one term makes the whole sum non-finite, so a single test covers
        // six values.
        if (!std::isfinite(box.center.x + box.center.y + box.center.z + box.size.x + box.size.y +
                           box.size.z)) {
            return Fail("navigation obstacle box has a size or centre that is not a finite number");
        }
    }

    const std::vector<float>& verts = geometry.Vertices();
    const std::vector<int>& tris = geometry.Indices();
    const int vertexCount = static_cast<int>(verts.size() / 3);
    const int triangleCount = geometry.TriangleCount();

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Agent sizes become whole voxels, rounded toward the stricter side: height and radius up,
    // climb down. The default settings give 2.0 / 0.05 = 40 cells of height, 0.4 / 0.05 = 8 of
    // climb and 0.3 / 0.15 = 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas count cells, so they scale with the cell size. At 0.15 units per cell, 64 cells are
    // 1.44 square units, below which an isolated region is dropped; regions under 400 cells (9
    // square units) are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Ground lying exactly on a voxel boundary would be rounded up a whole cell; starting the grid
    // just under it keeps the mesh surface within a hair of the ground the units stand on.
    cfg.bmin[1] -= cfg.ch * 0.999f;
    cfg.bmax[1] += settings.agentHeight;
    // Pads each side by the agent radius plus three cells, which keeps the ground's rim away from
    // the grid's edge. With the defaults that is (2 + 3) * 0.15 = 0.75 units.
    const float border = (static_cast<float>(cfg.walkableRadius) + 3.0f) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;
    // Counted in double before the grid size is turned into ints and memory is allocated, so a
    // huge ground is refused rather than overflowing. The default limit equals 4096 x 4096 cells,
    // about 614 units square at 0.15 per cell, border included.
    const double width = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
    const double depth = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (width * depth > static_cast<double>(settings.maxCells)) {
        char text[160];
        std::snprintf(
            text, sizeof text,
            "navigation ground spans %.0f x %.0f cells, more than the %lld allowed; raise the cell size",
            width, depth, settings.maxCells);
        return Fail(text);
    }
    // Here cfg.height is the number of cells along z, not a vertical size.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildLog log;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Fail(Step("the height field", log));
    }
    // Areas start at zero, Recast's unwalkable value, and only triangles within the slope limit
    // get marked. Steeper ones are still rasterised, as solid matter nobody can stand on.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&log, cfg.walkableSlopeAngle, verts.data(), vertexCount, tris.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&log, verts.data(), vertexCount, tris.data(), areas.data(), triangleCount,
                              *solid, cfg.walkableClimb)) {
        return Fail(Step("rasterising the ground", log));
    }
    // This filter has to precede the ledge filter: it makes low steps walkable again and would
    // otherwise undo what the ledge filter removed. The last one drops floors with too little
    // headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return Fail(Step("the compact height field", log));
    }
    // The compact field replaces the solid one from here on, so its memory is given back before
    // the remaining stages.
    solid.reset();
    // Obstacles are cut before the erosion, so paths also keep the agent radius away from them.
    for (const NavMeshGeometry::Box& box : geometry.Boxes()) {
        Footprint footprint = BoxFootprint(box);
        if (footprint.vertices.size() < 9) {
            continue;  // a box with no area from above cuts nothing
        }
        // Only floors within the box's height range are cut, so ground well below a raised box
        // stays walkable. The range starts one voxel lower to catch ground that voxel rounding
        // left slightly under a box resting on it.
        rcMarkConvexPolyArea(&log, footprint.vertices.data(), static_cast<int>(footprint.vertices.size() / 3),
                             footprint.minY - cfg.ch, footprint.maxY, RC_NULL_AREA, *compact);
    }
    if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *compact)) {
        return Fail(Step("shrinking the walkable area", log));
    }
    // The region stage grows its regions from this distance field, so it must be built first, and
    // after the erosion that changes the walkable area.
    if (!rcBuildDistanceField(&log, *compact)) {
        return Fail(Step("the distance field", log));
    }
    // The border size is 0 because a single tile has no neighbours to line up with.
    if (!rcBuildRegions(&log, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Fail(Step("the regions", log));
    }
    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&log, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Fail(Step("the contours", log));
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *polys)) {
        return Fail(Step("the polygons", log));
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&log, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return Fail(Step("the detail mesh", log));
    }
    // Reported separately because Detour would also refuse an empty mesh, but without telling the
    // user why.
    if (polys->npolys == 0) {
        return Fail(
            "navigation bake left no walkable area (ground too small for the agent radius, or all cut away)");
    }
    // Recast leaves the flags at zero, and the default query filter rejects a polygon with no flag
    // set, so without this loop no path could be found.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // These params only point into `polys` and `detail`, which must stay alive until
    // dtCreateNavMeshData has copied them into its own buffer.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in world units, unlike the voxel counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return Fail("navigation bake failed at the Detour mesh data (too many vertices for one tile?)");
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return Fail("navigation bake could not allocate the mesh");
    }
    // With DT_TILE_FREE_DATA the mesh takes over the buffer, but only if init succeeds; on failure
    // it is still ours to free.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("navigation bake could not load the mesh data");
    }
    Result result;
    result.mesh = std::move(mesh);
    result.polygonCount = polys->npolys;
    return result;
}

}  // namespace engine
