#pragma once
// Finding the polygons under a point of a baked one-tile mesh without walking Detour's tree, and the
// nearest of them chosen as Detour's own search chooses, for snapping points that stand on the mesh.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Snapping first looks only at the polygons within this half width around the point: a polygon
// there that the point stands on (closer than NarrowAcceptSqr) is what the search over the whole
// box picks as well, since every polygon it alone would see lies at least that width away.
inline constexpr float NarrowHalfWidth = 0.01f;
inline constexpr float NarrowAcceptSqr = 0.25f * NarrowHalfWidth * NarrowHalfWidth;

// The nearest polygon among those a search is handed, chosen the way Detour's own nearest-polygon
// search chooses (the same distances, the same order, the first of equals), so that both agree
// wherever they see the same polygons.
class NearestPolyQuery final : public dtPolyQuery {
public:
    NearestPolyQuery(const dtNavMeshQuery& query, const float* center);

    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override;

    dtPolyRef Ref() const { return _ref; }
    const float* Nearest() const { return _nearest; }
    float DistanceSqr() const { return _distanceSqr; }

private:
    const dtNavMeshQuery& _query;
    const float* _center;
    float _nearest[3];
    float _distanceSqr;
    dtPolyRef _ref = 0;
};

// The polygons of a one-tile mesh listed by square of ground they may touch, each list in the order
// of the tile's bounding-volume tree, so that a point's polygons are found without walking the tree.
// A polygon is listed with its tree box widened by two quantisation steps (how far the tree's own
// rounding of a search box can reach) and a hair more: every polygon the tree's search of a narrow
// box would hand over is among those listed there, in the same order, and the few extra ones lie so
// far off that they cannot be the nearest. That last holds for searches reaching further up and down
// than an agent climbs: an extra polygon outside such a search's height lies well out of climbing
// height.
class NavPolygonGrid {
public:
    // None for a mesh of several tiles, without a tree or wider than MaxCells; the mesh must outlive
    // the grid.
    static std::unique_ptr<NavPolygonGrid> Of(const dtNavMesh& mesh);

    // Hands the polygons the point's narrow box may touch to `query`; false when the point is off
    // the grid or the search too flat, and the tree has to be searched.
    bool Search(const float* center, float halfHeight, const dtQueryFilter& filter, dtPolyQuery& query) const;

private:
    static constexpr float Cell = 1.0f;
    // Two kilometres square of cells at most.
    static constexpr double MaxCells = 4.0e6;

    struct Entry {
        float minX, maxX, minY, maxY, minZ, maxZ;
        int index;  // of the polygon in the tile
    };

    void Fill(const dtNavMesh& mesh, const dtMeshTile& tile);

    const dtMeshTile* _tile = nullptr;
    dtPolyRef _base = 0;
    float _originX = 0.0f;
    float _originZ = 0.0f;
    int _columns = 0;
    int _rows = 0;
    float _lowestHalfHeight = 0.0f;
    std::vector<std::uint32_t> _starts;
    std::vector<Entry> _entries;
};

}  // namespace engine
