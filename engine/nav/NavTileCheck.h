#pragma once
// Checks the bytes of a one-tile Detour mesh, as our bakes make them, before Detour is handed them:
// Detour trusts every count, index and link in a tile, so bytes read back from a file pass here first.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class NavTileCheck {
public:
    // What is wrong with the tile ("" when nothing is): sizes that do not add up to `size`, an index
    // out of range, a link that is not returned, a polygon that is not convex, a value that is not a
    // finite number, a polygon no agent may walk. `polygonCount` is the count the bake reported.
    static std::string Fault(const std::uint8_t* data, std::size_t size, int polygonCount);
};

}  // namespace engine
