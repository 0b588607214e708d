/*
 * Stores one baked mesh together with the float input that produced it, and gives it back only
 * when a later input compares equal. Keep writes a tag, the input, the polygon count, the data
 * size, a checksum and the raw tile bytes; Find reads them in that same order, so the two must
 * change together. Whatever does not match makes Find return a Result without a mesh, which tells
 * the caller to bake. Values are written as they lie in memory.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A file starting with other bytes is treated as no match, so a change of layout needs a new tag
// to turn old files away.
constexpr char Magic[8] = {'M', 'F', 'N', 'A', 'V', 'M', '0', '1'};

// Mixes in one byte at a time by XOR and multiply, so the order of bytes counts as well as their
// values. Unsigned overflow wraps by definition. Changing either constant invalidates the files
// already written.
std::uint64_t Checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Reads plain values off the front of the file's bytes; false once the bytes run out.
class Reader {
public:
    // Keeps a reference only, so the byte vector must outlive the reader.
    explicit Reader(const std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}
    bool Take(void* out, std::size_t size) {
        // Since _at never passes the size, this subtraction cannot wrap, whereas adding `size` to
        // _at could. A refused read moves nothing.
        if (_bytes.size() - _at < size) {
            return false;
        }
        std::memcpy(out, _bytes.data() + _at, size);
        _at += size;
        return true;
    }
    std::size_t Left() const { return _bytes.size() - _at; }
    const std::uint8_t* Here() const { return _bytes.data() + _at; }

private:
    const std::vector<std::uint8_t>& _bytes;
    std::size_t _at = 0;
};

}  // namespace

NavMeshBuilder::Result NavMeshCache::Find(const std::vector<float>& input) const {
    NavMeshBuilder::Result none;
    std::ifstream file(_file, std::ios::binary);
    if (!file) {
        return none;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    Reader reader(bytes);
    char magic[sizeof Magic] = {};
    std::uint64_t inputCount = 0;
    // The count is compared with the caller's before `stored` is sized by it, so a damaged count
    // cannot trigger a huge allocation.
    if (!reader.Take(magic, sizeof magic) || std::memcmp(magic, Magic, sizeof Magic) != 0 ||
        !reader.Take(&inputCount, sizeof inputCount) || inputCount != input.size()) {
        return none;
    }
    std::vector<float> stored(input.size());
    std::int32_t polygonCount = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t checksum = 0;
    // The floats must compare equal one by one, so an input containing NaN never matches. The data
    // size must equal exactly what is left, which rejects both a shortened file and one with extra
    // bytes.
    if (!reader.Take(stored.data(), stored.size() * sizeof(float)) || stored != input ||
        !reader.Take(&polygonCount, sizeof polygonCount) || !reader.Take(&dataSize, sizeof dataSize) ||
        !reader.Take(&checksum, sizeof checksum) || dataSize == 0 || dataSize != reader.Left() ||
        Checksum(reader.Here(), reader.Left()) != checksum) {
        return none;
    }
    // Detour owns the tile data and frees it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(dataSize), DT_ALLOC_PERM));
    if (data == nullptr) {
        return none;
    }
    std::memcpy(data, reader.Here(), static_cast<std::size_t>(dataSize));
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(dataSize), DT_TILE_FREE_DATA))) {
        // A failed init has not taken ownership of the buffer, so it is released here.
        dtFree(data);
        Log::Warning("navigation: the kept mesh in " + _file.string() + " does not load; baking anew");
        return none;
    }
    none.mesh = std::move(mesh);
    none.polygonCount = polygonCount;
    return none;
}

void NavMeshCache::Keep(const std::vector<float>& input, const dtNavMesh& mesh, int polygonCount) const {
    // The builder makes one-tile meshes, so tile 0 holds all there is to save.
    const dtMeshTile* tile = mesh.getTile(0);
    if (tile == nullptr || tile->data == nullptr || tile->dataSize <= 0) {
        return;
    }
    const auto dataSize = static_cast<std::uint64_t>(tile->dataSize);
    const std::uint64_t inputCount = input.size();
    const auto polygons = static_cast<std::int32_t>(polygonCount);
    const std::uint64_t checksum = Checksum(tile->data, static_cast<std::size_t>(dataSize));
    // Written aside and moved over the old file, so a run stopped halfway leaves no torn file.
    std::filesystem::path partial = _file;
    partial += ".partial";
    {
        // The inner block closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(Magic, sizeof Magic);
        file.write(reinterpret_cast<const char*>(&inputCount), sizeof inputCount);
        file.write(reinterpret_cast<const char*>(input.data()),
                   static_cast<std::streamsize>(input.size() * sizeof(float)));
        file.write(reinterpret_cast<const char*>(&polygons), sizeof polygons);
        file.write(reinterpret_cast<const char*>(&dataSize), sizeof dataSize);
        file.write(reinterpret_cast<const char*>(&checksum), sizeof checksum);
        file.write(reinterpret_cast<const char*>(tile->data), static_cast<std::streamsize>(dataSize));
        // A failed open or write leaves the stream in a failed state, so one test after the last
        // write covers them all.
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, _file, error);
    if (error) {
        std::filesystem::remove(partial, error);
    }
}

}  // namespace engine
