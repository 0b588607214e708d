#pragma once
// What a player's disk may hold where the kept navigation mesh belongs, made from a good kept file:
// the cases every start must turn into a bake (or a load) and a battle that plays.

#include <DetourNavMesh.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

enum class KeptMeshState {
    Whole,             // the good file as written
    Missing,           // no file
    Truncated,         // cut in half
    FlippedByte,       // one byte of the mesh changed, the checksum left as it was
    ChangedAndSummed,  // a polygon's corner moved past the vertices, the checksum made to match
    Folder,            // a folder with a file in it
    Pipe,              // a FIFO with no writer
    Huge,              // a sparse file of 1 GiB
    LinkToZero,        // a link to /dev/zero
    LinkToFile,        // a link to a good copy elsewhere
};

struct KeptMeshCase {
    const char* name;
    KeptMeshState state;
};

inline void PrintTo(const KeptMeshCase& c, std::ostream* out) {
    *out << c.name;
}

inline constexpr KeptMeshCase KeptMeshCases[] = {
    {"Whole", KeptMeshState::Whole},
    {"Missing", KeptMeshState::Missing},
    {"Truncated", KeptMeshState::Truncated},
    {"FlippedByte", KeptMeshState::FlippedByte},
    {"ChangedAndSummed", KeptMeshState::ChangedAndSummed},
    {"Folder", KeptMeshState::Folder},
    {"Pipe", KeptMeshState::Pipe},
    {"Huge", KeptMeshState::Huge},
    {"LinkToZero", KeptMeshState::LinkToZero},
    {"LinkToFile", KeptMeshState::LinkToFile},
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The kept file: "MFNAVM01", the input's float count, the input, the polygon count, the mesh's size,
// its checksum (64-bit FNV-1a), then Detour's tile.
inline std::size_t KeptTileOffset(const std::vector<std::uint8_t>& file) {
    std::uint64_t inputCount = 0;
    std::memcpy(&inputCount, file.data() + 8, sizeof inputCount);
    return 8 + 8 + static_cast<std::size_t>(inputCount) * 4 + 4 + 8 + 8;
}

// Changes the kept file's tile through `change` and writes a checksum that matches the change.
inline void ChangeKeptTile(
    std::vector<std::uint8_t>& file,
    const std::function<void(std::uint8_t* tile, const dtMeshHeader& header)>& change) {
    const std::size_t tile = KeptTileOffset(file);
    dtMeshHeader header;
    std::memcpy(&header, file.data() + tile, sizeof header);
    change(file.data() + tile, header);
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = tile; i < file.size(); ++i) {
        hash ^= file[i];
        hash *= 1099511628211ull;
    }
    std::memcpy(file.data() + tile - 8, &hash, sizeof hash);
}

// Where the tile's polygons start.
inline std::size_t PolygonsOffset(const dtMeshHeader& header) {
    auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    return align4(sizeof(dtMeshHeader)) +
           align4(sizeof(float) * 3 * static_cast<std::size_t>(header.vertCount));
}

// Puts `state` where `file` is, from the good kept bytes; `elsewhere` is a folder outside the save
// folder for the link's target.
inline void MakeKeptMesh(const std::filesystem::path& file, KeptMeshState state,
                         const std::vector<std::uint8_t>& good, const std::filesystem::path& elsewhere) {
    std::filesystem::remove_all(file);
    std::vector<std::uint8_t> bytes = good;
    switch (state) {
        case KeptMeshState::Whole:
            break;
        case KeptMeshState::Missing:
            return;
        case KeptMeshState::Truncated:
            bytes.resize(bytes.size() / 2);
            break;
        case KeptMeshState::FlippedByte:
            bytes[bytes.size() - 10] ^= 0x5a;
            break;
        case KeptMeshState::ChangedAndSummed:
            ChangeKeptTile(bytes, [](std::uint8_t* tile, const dtMeshHeader& header) {
                const unsigned short far = 0xfff0;
                std::memcpy(tile + PolygonsOffset(header) + offsetof(dtPoly, verts), &far, sizeof far);
            });
            break;
        case KeptMeshState::Folder:
            std::filesystem::create_directory(file);
            WriteBytes(file / "inside", good);
            return;
        case KeptMeshState::Pipe:
            ::mkfifo(file.c_str(), 0644);
            return;
        case KeptMeshState::Huge:
            WriteBytes(file, {});
            std::filesystem::resize_file(file, std::uintmax_t{1} << 30);
            return;
        case KeptMeshState::LinkToZero:
            std::filesystem::create_symlink("/dev/zero", file);
            return;
        case KeptMeshState::LinkToFile:
            std::filesystem::create_directories(elsewhere);
            WriteBytes(elsewhere / "navmesh.bin", good);
            std::filesystem::create_symlink(elsewhere / "navmesh.bin", file);
            return;
    }
    WriteBytes(file, bytes);
}

// A folder or a pipe is moved aside; these are the names it may have been given.
inline std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = file.filename().string() + ".broken-";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

}  // namespace test_support
