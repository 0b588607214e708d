#pragma once
// Keeps the last baked navigation mesh in a file between runs, so a run whose battlefield is the one
// baked before loads it instead of baking. The file holds the whole bake input next to the mesh: a
// mesh is only ever handed back for the very input it was baked from. Nothing found in the file's
// place can cost more than a bake: only a regular file no larger than MaxFileBytes is read (a link is
// never followed), its mesh is checked before Detour sees it, and a folder, pipe or device standing
// there is moved aside so the next run is clean.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshCache {
public:
    // Dozens of times the bake of a battlefield (about 2 KB): a larger file is not one we wrote.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    explicit NavMeshCache(std::filesystem::path file) : _file(std::move(file)) {}

    // The mesh baked from exactly this input, or none (no file, another input, a damaged file).
    NavMeshBuilder::Result Find(const std::vector<float>& input);
    // Writes the mesh with its input over the file; a failure to write only costs the next run a bake.
    void Keep(const std::vector<float>& input, const dtNavMesh& mesh, int polygonCount);
    // The mesh in a file's bytes when they hold one for exactly this input; otherwise none, with what
    // is wrong in the result's error ("" when the bytes are whole but for another input).
    static NavMeshBuilder::Result Parse(const std::vector<std::uint8_t>& bytes,
                                        const std::vector<float>& input);

    const std::filesystem::path& File() const { return _file; }
    // Bytes the last Find read from the file: never more than MaxFileBytes and one.
    std::size_t LastReadBytes() const { return _lastReadBytes; }

private:
    // Reads the whole file when it is a regular one within the bound; false when there is nothing to use.
    bool Read(std::vector<std::uint8_t>& bytes);

    std::filesystem::path _file;
    std::size_t _lastReadBytes = 0;
};

}  // namespace engine
