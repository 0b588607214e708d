/*
 * Finds the polygon nearest to a point on a one-tile mesh through a flat grid of cells. Of decides
 * whether a mesh suits the grid, and Fill lists each tree leaf in the cells its widened box
 * reaches. Search then reads a single cell, drops entries by box and by flags, and hands the rest
 * in batches to a query such as NearestPolyQuery, which keeps the closest. The grid holds a
 * pointer into the tile, not a copy.
 */
#include "engine/nav/NavPolygonGrid.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

// The reference stays 0 until a polygon is accepted, so callers can tell that nothing was found.
// The center is kept as a pointer and must outlive the query.
NearestPolyQuery::NearestPolyQuery(const dtNavMeshQuery& query, const float* center)
    : _query(query), _center(center), _distanceSqr(FLT_MAX) {
    dtVcopy(_nearest, center);
}

void NearestPolyQuery::process(const dtMeshTile* tile, dtPoly** /*polys*/, dtPolyRef* refs, int count) {
    for (int i = 0; i < count; ++i) {
        float closest[3];
        bool overPoly = false;
        _query.closestPointOnPoly(refs[i], _center, closest, &overPoly);
        float diff[3];
        dtVsub(diff, _center, closest);
        float d = 0.0f;
        if (overPoly) {
            // Standing over a polygon within climbing height counts as on it.
            d = dtAbs(diff[1]) - tile->header->walkableClimb;
            // With a climb of 0.5, a point 0.3 above the polygon scores 0 and one 0.9 above it
            // scores 0.4 squared, 0.16.
            d = d > 0.0f ? d * d : 0.0f;
        } else {
            d = dtVlenSqr(diff);
        }
        // Strictly less, so the first of equally near polygons wins, across batches too.
        if (d < _distanceSqr) {
            dtVcopy(_nearest, closest);
            _distanceSqr = d;
            _ref = refs[i];
        }
    }
}

std::unique_ptr<NavPolygonGrid> NavPolygonGrid::Of(const dtNavMesh& mesh) {
    const dtMeshTile* only = nullptr;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            if (only != nullptr) {
                return nullptr;
            }
            only = tile;
        }
    }
    if (only == nullptr || only->bvTree == nullptr || only->header->bvNodeCount <= 0 ||
        !(only->header->bvQuantFactor > 0.0f)) {
        return nullptr;
    }
    // A field far larger than any battlefield is searched through Detour's tree instead.
    const dtMeshHeader& header = *only->header;
    // The margins of both sides together, as Fill adds them. A quantisation factor of 10 gives 2 *
    // (0.2 + 0.01 + 0.01) = 0.44.
    const float reach = 2.0f * (2.0f / header.bvQuantFactor + 0.01f + NarrowHalfWidth);
    const double columns = std::ceil(static_cast<double>(header.bmax[0] - header.bmin[0] + reach) / Cell);
    const double rows = std::ceil(static_cast<double>(header.bmax[2] - header.bmin[2] + reach) / Cell);
    // Compared as doubles before Fill casts the sizes to int; written as a negation so that NaN is
    // refused too.
    if (!(columns * rows <= static_cast<double>(MaxCells))) {
        return nullptr;
    }
    auto grid = std::make_unique<NavPolygonGrid>();
    grid->Fill(mesh, *only);
    return grid;
}

bool NavPolygonGrid::Search(const float* center, float halfHeight, const dtQueryFilter& filter,
                            dtPolyQuery& query) const {
    if (!(halfHeight > _lowestHalfHeight)) {
        return false;
    }
    const float column = std::floor((center[0] - _originX) / Cell);
    const float row = std::floor((center[2] - _originZ) / Cell);
    // Tested while still floating point, since converting a NaN or negative value to an index is
    // undefined.
    if (!(column >= 0.0f && row >= 0.0f && column < static_cast<float>(_columns) &&
          row < static_cast<float>(_rows))) {
        return false;
    }
    const auto cell =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(column);
    constexpr int kBatch = 32;
    dtPolyRef refs[kBatch];
    dtPoly* polys[kBatch];
    int count = 0;
    // _starts holds one more element than there are cells, so cell + 1 is valid for the last cell
    // as well.
    for (std::uint32_t i = _starts[cell]; i < _starts[cell + 1]; ++i) {
        const Entry& entry = _entries[i];
        if (entry.maxX < center[0] - NarrowHalfWidth || entry.minX > center[0] + NarrowHalfWidth ||
            entry.maxZ < center[2] - NarrowHalfWidth || entry.minZ > center[2] + NarrowHalfWidth ||
            entry.maxY < center[1] - halfHeight || entry.minY > center[1] + halfHeight) {
            continue;
        }
        dtPoly* poly = &_tile->polys[entry.index];
        // A reference is the tile's base with the polygon's index in the low bits.
        const dtPolyRef ref = _base | static_cast<dtPolyRef>(entry.index);
        // What the query filter lets through (its own test is not exported by the library).
        if ((poly->flags & filter.getIncludeFlags()) == 0 || (poly->flags & filter.getExcludeFlags()) != 0) {
            continue;
        }
        refs[count] = ref;
        polys[count] = poly;
        if (++count == kBatch) {
            query.process(_tile, polys, refs, count);
            count = 0;
        }
    }
    // Hands over the last, partly filled batch.
    if (count > 0) {
        query.process(_tile, polys, refs, count);
    }
    return true;
}

void NavPolygonGrid::Fill(const dtNavMesh& mesh, const dtMeshTile& tile) {
    _tile = &tile;
    _base = mesh.getPolyRefBase(&tile);
    const dtMeshHeader& header = *tile.header;
    const float step = 1.0f / header.bvQuantFactor;
    const float widen = 2.0f * step + 0.01f;
    _lowestHalfHeight = header.walkableClimb + 0.1f;
    _originX = header.bmin[0] - widen - NarrowHalfWidth;
    _originZ = header.bmin[2] - widen - NarrowHalfWidth;
    const float spanX = header.bmax[0] + widen + NarrowHalfWidth - _originX;
    const float spanZ = header.bmax[2] + widen + NarrowHalfWidth - _originZ;
    _columns = std::max(1, static_cast<int>(std::ceil(spanX / Cell)));
    _rows = std::max(1, static_cast<int>(std::ceil(spanZ / Cell)));
    std::vector<Entry> leaves;
    for (int n = 0; n < header.bvNodeCount; ++n) {
        const dtBVNode& node = tile.bvTree[n];
        // Inner nodes carry a negative jump offset here; leaves carry a polygon index.
        if (node.i < 0) {
            continue;
        }
        auto at = [&](int axis, unsigned short q) {
            return header.bmin[axis] + static_cast<float>(q) * step;
        };
        leaves.push_back({at(0, node.bmin[0]) - widen, at(0, node.bmax[0]) + widen,
                          at(1, node.bmin[1]) - widen, at(1, node.bmax[1]) + widen,
                          at(2, node.bmin[2]) - widen, at(2, node.bmax[2]) + widen, node.i});
    }
    // Listed in every cell their box reaches, once the narrow half width is added.
    auto span = [&](const Entry& e, auto&& visit) {
        // Columns and rows are clamped to the grid, so visit is given valid cells only.
        const int c0 =
            std::max(0, static_cast<int>(std::floor((e.minX - NarrowHalfWidth - _originX) / Cell)));
        const int c1 = std::min(_columns - 1,
                                static_cast<int>(std::floor((e.maxX + NarrowHalfWidth - _originX) / Cell)));
        const int r0 =
            std::max(0, static_cast<int>(std::floor((e.minZ - NarrowHalfWidth - _originZ) / Cell)));
        const int r1 =
            std::min(_rows - 1, static_cast<int>(std::floor((e.maxZ + NarrowHalfWidth - _originZ) / Cell)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                visit(static_cast<std::size_t>(r) * static_cast<std::size_t>(_columns) +
                      static_cast<std::size_t>(c));
            }
        }
    };
    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    // Each cell is counted one slot up, so that the running sum below leaves its start in its own
    // slot: counts of 2, 0 and 3 become starts 0, 2, 2, 5.
    _starts.assign(cells + 1, 0);
    for (const Entry& e : leaves) {
        span(e, [&](std::size_t cell) { ++_starts[cell + 1]; });
    }
    for (std::size_t cell = 0; cell < cells; ++cell) {
        _starts[cell + 1] += _starts[cell];
    }
    _entries.resize(_starts[cells]);
    // One write position per cell. Going through the leaves in the same order as before keeps
    // every list in tree order, on which the choice between equals depends.
    std::vector<std::uint32_t> next(_starts.begin(), _starts.end() - 1);
    for (const Entry& e : leaves) {
        span(e, [&](std::size_t cell) { _entries[next[cell]++] = e; });
    }
}

}  // namespace engine
