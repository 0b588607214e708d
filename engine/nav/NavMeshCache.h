#pragma once
// Keeps the last baked navigation mesh in a file between runs, so a run whose battlefield is the one
// baked before loads it instead of baking. The file holds the whole bake input next to the mesh: a
// mesh is only ever handed back for the very input it was baked from.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshCache {
public:
    explicit NavMeshCache(std::filesystem::path file) : _file(std::move(file)) {}

    // The mesh baked from exactly this input, or none (no file, another input, a damaged file).
    NavMeshBuilder::Result Find(const std::vector<float>& input) const;
    // Writes the mesh with its input over the file; a failure to write only costs the next run a bake.
    void Keep(const std::vector<float>& input, const dtNavMesh& mesh, int polygonCount) const;

    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
};

}  // namespace engine
