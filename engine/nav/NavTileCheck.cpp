/*
 * Validates a serialized Detour tile and returns a sentence about the first fault found, or an
 * empty string. Fault copies the header out and has CheckHeader prove that the counts add up to
 * the exact size; only then are the sections copied into vectors. Polygons, detail meshes and the
 * tree are checked after that, in an order where each step relies on what the earlier ones
 * established. Nothing is written to the input, and no state is kept between calls.
 */
#include "engine/nav/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Neighbour indices are kept in 15 bits beside the flag that marks a tile border.
constexpr int MaxPolygons = 0x7fff;
// The bounding-volume tree keeps its boxes in 16-bit steps of the tile's quantisation.
constexpr float MaxQuantised = 65535.0f;
// Far enough for any battlefield, near enough that Detour's squared distances stay finite.
constexpr float MaxCoordinate = 1.0e5f;
// Detail heights may stand a little off the tile's box; further off, the tile is not ours.
constexpr float BoxSlack = 1.0f;
// How far a corner may bend the wrong way and still count as straight (relative to the edges).
constexpr float StraightTolerance = 1e-4f;

// Rounds up to the 4-byte boundary on which tile sections start: 5 becomes 8, and 8 stays 8.
constexpr std::uint64_t Align4(std::uint64_t bytes) {
    return (bytes + 3) & ~std::uint64_t{3};
}

// Copies `count` items off the tile (the bytes need not be aligned for them) and steps past them.
template <class T>
std::vector<T> Take(const std::uint8_t* data, std::uint64_t& at, std::uint64_t count) {
    // Makes no bounds check of its own: CheckHeader must already have matched the counts to the
    // size of the data.
    std::vector<T> items(static_cast<std::size_t>(count));
    if (count > 0) {
        std::memcpy(items.data(), data + at, static_cast<std::size_t>(count * sizeof(T)));
    }
    at += Align4(count * sizeof(T));
    return items;
}

std::string Num(std::uint64_t value) {
    return std::to_string(value);
}

bool InBox(const float* point, const dtMeshHeader& header) {
    for (int axis = 0; axis < 3; ++axis) {
        // The finite test is needed on its own, because NaN compares false with both limits and
        // would pass them.
        if (!std::isfinite(point[axis]) || point[axis] < header.bmin[axis] - BoxSlack ||
            point[axis] > header.bmax[axis] + BoxSlack) {
            return false;
        }
    }
    return true;
}

// Twice the signed area of the turn a -> b -> c seen from above; our bakes wind every polygon so
// that each turn is negative.
float Turn(const float* a, const float* b, const float* c) {
    // In (x, z), going from (0, 0) to (0, 1) to (1, 1) gives 0 * 1 - 1 * 1 = -1, a turn the right
    // way.
    return (b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0]);
}

// Convex, wound as our bakes wind, with some area: every corner lies on the inner side of every
// edge. Detour walks rays and paths across polygons assuming as much.
bool Convex(const dtPoly& poly, const std::vector<float>& verts) {
    const int count = poly.vertCount;
    float area = 0.0f;
    for (int j = 0; j < count; ++j) {
        // Corner indices are used unchecked here, so CheckPolygons must compare them with the
        // vertex count before calling.
        const float* a = &verts[poly.verts[j] * 3u];
        const float* b = &verts[poly.verts[(j + 1) % count] * 3u];
        const float edge = std::hypot(b[0] - a[0], b[2] - a[2]);
        // Refuses two corners at the same place seen from above, and a NaN length as well.
        if (!(edge > 0.0f)) {
            return false;
        }
        for (int k = 0; k < count; ++k) {
            const float* c = &verts[poly.verts[k] * 3u];
            const float reach = std::hypot(c[0] - a[0], c[2] - a[2]);
            // The turn equals edge times reach times the sine of the angle, so scaling by both
            // lengths makes the tolerance independent of size. With both at 10, a turn of up to
            // 0.01 passes. The edge's own two ends give about zero and pass too.
            if (Turn(a, b, c) > StraightTolerance * edge * reach) {
                return false;
            }
        }
        // Shoelace sum, twice the signed area with the same sign as Turn: a unit square wound as
        // above sums to -2. It catches slivers whose corners all pass the straightness tolerance
        // but enclose nothing.
        area += a[0] * b[2] - b[0] * a[2];
    }
    return area < 0.0f;
}

std::string CheckHeader(const dtMeshHeader& h, std::size_t size, int polygonCount) {
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return "the tile is not a Detour tile of version " + Num(DT_NAVMESH_VERSION);
    }
    if (h.x != 0 || h.y != 0 || h.layer != 0) {
        return "the tile does not stand at the origin of a one-tile mesh";
    }
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Negative counts must go before the size sum, where widening -1 to unsigned would make it
    // enormous.
    for (int count : counts) {
        if (count < 0) {
            return "the tile has a negative count";
        }
    }
    if (h.polyCount < 1 || h.polyCount > MaxPolygons || h.polyCount != polygonCount) {
        return "the tile's polygon count " + std::to_string(h.polyCount) + " is not the bake's " +
               std::to_string(polygonCount);
    }
    // Polygons store their corners as 16-bit vertex indices, which bounds how many vertices can be
    // named.
    if (h.vertCount < 3 || h.vertCount > 0xffff) {
        return "the tile's vertex count " + Num(static_cast<std::uint64_t>(h.vertCount)) + " is out of range";
    }
    if (h.maxLinkCount < 1 || h.detailMeshCount != h.polyCount) {
        return "the tile's link or detail counts do not fit its polygons";
    }
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) {
        return "the tile has off-mesh connections, which no bake makes";
    }
    const auto n = [](int count) { return static_cast<std::uint64_t>(count); };
    // Adds up the sections in the order Fault reads them, in 64 bits so that large counts cannot
    // wrap around. The exact match with the size is what keeps each later Take inside the data.
    const std::uint64_t needed =
        Align4(sizeof(dtMeshHeader)) + Align4(n(h.vertCount) * 3 * sizeof(float)) +
        Align4(n(h.polyCount) * sizeof(dtPoly)) + Align4(n(h.maxLinkCount) * sizeof(dtLink)) +
        Align4(n(h.detailMeshCount) * sizeof(dtPolyDetail)) +
        Align4(n(h.detailVertCount) * 3 * sizeof(float)) + Align4(n(h.detailTriCount) * 4) +
        Align4(n(h.bvNodeCount) * sizeof(dtBVNode));
    if (needed != size) {
        return "the tile's counts need " + Num(needed) + " bytes but it holds " + Num(size);
    }
    const float walk[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    for (float value : walk) {
        if (!std::isfinite(value) || value < 0.0f) {
            return "the tile's agent sizes are not finite sizes";
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        const float span = h.bmax[axis] - h.bmin[axis];
        // The comparisons are negated so that NaN fails them. Only the height (axis 1) may have no
        // extent, since level ground has a flat box.
        if (!(std::fabs(h.bmin[axis]) <= MaxCoordinate) || !(std::fabs(h.bmax[axis]) <= MaxCoordinate) ||
            span < 0.0f || (axis != 1 && span == 0.0f)) {
            return "the tile's box is not a box within " + Num(static_cast<std::uint64_t>(MaxCoordinate)) +
                   " of the origin";
        }
        // Box coordinates times the factor must fit 16 bits: a factor of 10 allows a box 6553.5
        // across. Without tree nodes nothing is stored that way, so just the factor itself is
        // checked.
        if (!(std::isfinite(h.bvQuantFactor) && h.bvQuantFactor > 0.0f) ||
            (h.bvNodeCount > 0 && !(span * h.bvQuantFactor <= MaxQuantised))) {
            return "the tile's quantisation does not fit its box";
        }
    }
    return "";
}

std::string CheckPolygons(const dtMeshHeader& h, const std::vector<dtPoly>& polys,
                          const std::vector<float>& verts) {
    for (std::size_t v = 0; v < verts.size(); v += 3) {
        if (!InBox(&verts[v], h)) {
            return "vertex " + Num(v / 3) + " is not a finite point in the tile's box";
        }
    }
    for (std::size_t i = 0; i < polys.size(); ++i) {
        const dtPoly& poly = polys[i];
        const std::string name = "polygon " + Num(i);
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) {
            return name + " has " + Num(poly.vertCount) + " corners";
        }
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.flags == 0) {
            return name + " is not ground an agent may walk";
        }
        // Has to come before Convex, which reads the vertices through these indices.
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) {
                return name + " corner " + Num(static_cast<std::uint64_t>(j)) + " is vertex " +
                       Num(poly.verts[j]) + ", past the tile's " +
                       Num(static_cast<std::uint64_t>(h.vertCount));
            }
        }
        if (!Convex(poly, verts)) {
            return name + " is not convex";
        }
    }
    // Every edge into another polygon is the same edge of that one, leading back.
    for (std::size_t i = 0; i < polys.size(); ++i) {
        const dtPoly& poly = polys[i];
        for (int j = 0; j < poly.vertCount; ++j) {
            // 0 means no neighbour; otherwise it is the neighbour's index plus one, so 5 leads to
            // polygon 4. With the border flag set, the low bits give a side from 0 to 7 instead.
            const unsigned short nei = poly.neis[j];
            if (nei == 0) {
                continue;
            }
            const std::string edge = "polygon " + Num(i) + " edge " + Num(static_cast<std::uint64_t>(j));
            if ((nei & DT_EXT_LINK) != 0) {
                if ((nei & ~DT_EXT_LINK) > 7) {
                    return edge + " leads to no side of the tile";
                }
                continue;
            }
            // Equal to the polygon count is still valid, as the value counts from one.
            if (nei > polys.size() || nei - 1u == i) {
                return edge + " leads to polygon " + Num(nei - 1u) + ", which is not another polygon";
            }
            const dtPoly& other = polys[nei - 1u];
            bool returned = false;
            for (int k = 0; k < other.vertCount && !returned; ++k) {
                // Neighbours wound the same way run along their shared edge in opposite
                // directions: from vertex 7 to 9 here means from 9 to 7 there.
                returned = other.neis[k] == i + 1 && other.verts[k] == poly.verts[(j + 1) % poly.vertCount] &&
                           other.verts[(k + 1) % other.vertCount] == poly.verts[j];
            }
            if (!returned) {
                return edge + " leads to polygon " + Num(nei - 1u) + ", which has no edge back";
            }
        }
    }
    return "";
}

std::string CheckDetail(const dtMeshHeader& h, const std::vector<dtPoly>& polys,
                        const std::vector<dtPolyDetail>& meshes, const std::vector<float>& detailVerts,
                        const std::vector<std::uint8_t>& tris) {
    for (std::size_t v = 0; v < detailVerts.size(); v += 3) {
        if (!InBox(&detailVerts[v], h)) {
            return "detail vertex " + Num(v / 3) + " is not a finite point in the tile's box";
        }
    }
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const dtPolyDetail& mesh = meshes[i];
        const std::string name = "the detail of polygon " + Num(i);
        // Widened to 64 bits before adding, since a base near the 32-bit limit could wrap to a
        // small sum and pass.
        if (std::uint64_t{mesh.vertBase} + mesh.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
            mesh.triCount == 0 ||
            std::uint64_t{mesh.triBase} + mesh.triCount > static_cast<std::uint64_t>(h.detailTriCount)) {
            return name + " lies past the tile's detail vertices or triangles";
        }
        // CheckHeader made the detail count equal to the polygon count, so i is valid for both.
        // Triangles number the polygon's corners first and its extra detail vertices after them: 4
        // corners and 2 extras allow 0 to 5.
        const unsigned corners = polys[i].vertCount + unsigned{mesh.vertCount};
        bool outlined = false;
        for (unsigned t = 0; t < mesh.triCount; ++t) {
            const std::uint8_t* tri = &tris[(std::size_t{mesh.triBase} + t) * 4];
            if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners) {
                return name + " has a triangle on a vertex it does not have";
            }
            // Detour's nearest point on a polygon walks its triangles' edges and finds none on a
            // triangle folded to a line.
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[2] == tri[0]) {
                return name + " has a triangle with a vertex twice";
            }
            for (int edge = 0; edge < 3; ++edge) {
                // The fourth byte holds two flag bits per edge, so the third edge is read after a
                // shift of 4. One outline edge in any of the triangles is enough.
                outlined = outlined || ((tri[3] >> (edge * 2)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        // A point off the polygon is brought onto its outline edges, which must be there.
        if (!outlined) {
            return name + " has no edge on the polygon's outline";
        }
    }
    return "";
}

std::string CheckTree(const dtMeshHeader& h, const std::vector<dtBVNode>& nodes) {
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const dtBVNode& node = nodes[n];
        for (int axis = 0; axis < 3; ++axis) {
            if (node.bmin[axis] > node.bmax[axis]) {
                return "tree node " + Num(n) + " has an empty box";
            }
        }
        // A leaf must name an existing polygon. A negative value is a jump forward by its size,
        // which may land exactly on the end: of 7 nodes, node 4 may hold -3 but not -4. Each jump
        // advances by at least one, so a walk over the tree ends. The value is widened before it
        // is negated, because the lowest int has no positive counterpart.
        if (node.i >= 0 ? node.i >= h.polyCount
                        : n + static_cast<std::uint64_t>(-static_cast<std::int64_t>(node.i)) > nodes.size()) {
            return "tree node " + Num(n) + " points past the tile's polygons or the tree";
        }
    }
    return "";
}

}  // namespace

std::string NavTileCheck::Fault(const std::uint8_t* data, std::size_t size, int polygonCount) {
    if (data == nullptr || size < sizeof(dtMeshHeader)) {
        return "the tile is shorter than its header";
    }
    dtMeshHeader header;
    // Copied rather than cast, as the bytes may not be aligned for the header.
    std::memcpy(&header, data, sizeof header);
    if (std::string fault = CheckHeader(header, size, polygonCount); !fault.empty()) {
        return fault;
    }
    const auto count = [](int value) { return static_cast<std::uint64_t>(value); };
    // From here on `at` is the offset of the next section. The reads below must keep the tile's
    // own order, including the skipped links, or each later section would be read from the wrong
    // place.
    std::uint64_t at = Align4(sizeof(dtMeshHeader));
    const auto verts = Take<float>(data, at, count(header.vertCount) * 3);
    const auto polys = Take<dtPoly>(data, at, count(header.polyCount));
    at += Align4(count(header.maxLinkCount) * sizeof(dtLink));  // written over when Detour links the tile
    const auto meshes = Take<dtPolyDetail>(data, at, count(header.detailMeshCount));
    const auto detailVerts = Take<float>(data, at, count(header.detailVertCount) * 3);
    const auto tris = Take<std::uint8_t>(data, at, count(header.detailTriCount) * 4);
    const auto nodes = Take<dtBVNode>(data, at, count(header.bvNodeCount));
    if (std::string fault = CheckPolygons(header, polys, verts); !fault.empty()) {
        return fault;
    }
    // Runs after CheckPolygons, since it counts on each polygon's number of corners being in
    // range.
    if (std::string fault = CheckDetail(header, polys, meshes, detailVerts, tris); !fault.empty()) {
        return fault;
    }
    return CheckTree(header, nodes);
}

}  // namespace engine
