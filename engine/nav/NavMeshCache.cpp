/*
 * Loads and stores one baked mesh as a single flat file, so that a matching bake input skips the
 * bake. On lookup, Find has Read bring the file into memory and Parse check it step by step until
 * it can hand out a Detour mesh; every failure ends as an empty result, which tells the caller to
 * bake. After a bake, Keep lays out the same fields in the same order, writes them to a side file
 * and renames that into place. Parse and Keep share the magic, the checksum and the field order,
 * so a change to one needs the same change in the other.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavTileCheck.h"

namespace engine {

namespace {

// Eight characters with no terminating zero, so it is compared by size with memcmp and not as a
// string. Change it whenever the layout changes, so that files of the earlier layout are refused
// at the first check.
constexpr char Magic[8] = {'M', 'F', 'N', 'A', 'V', 'M', '0', '1'};

// Mixes in one byte at a time, so the result depends on the order of the bytes as well as their
// values; the multiplication wraps at 64 bits by design. A different formula would make every file
// already kept fail its check once.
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
    explicit Reader(const std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}
    bool Take(void* out, std::size_t size) {
        // _at never passes the size, so this subtraction cannot wrap, whereas _at + size could for
        // a huge size.
        if (_bytes.size() - _at < size) {
            return false;
        }
        if (size == 0) {
            return true;  // an empty input has no storage to copy to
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

void Append(std::vector<std::uint8_t>& bytes, const void* value, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(value);
    bytes.insert(bytes.end(), first, first + size);
}

// Reads errno, so call it before any other call that may overwrite it.
std::string Reason() {
    return std::strerror(errno);
}

// Names what stands in the file's place, for the log. Read deals with links and regular files
// itself, so neither gets here.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "folder";
    }
    if (S_ISFIFO(mode)) {
        return "pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "device";
    }
    if (S_ISSOCK(mode)) {
        return "socket";
    }
    return "file of an unknown kind";
}

// Local time to the second, 15 characters long. Two calls within one second give the same text,
// which is why MoveAside adds a counter.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames what stands at `path` out of the way, with a timestamp, as damaged saves are, and says so.
void MoveAside(const std::filesystem::path& path, const char* what) {
    const std::string base = path.string() + ".broken-" + Timestamp();
    std::filesystem::path target = base;
    std::error_code error;
    // A rename would replace a file already at the target, so a free name is sought first: the
    // base, then base-1, base-2 and so on. symlink_status looks at a link itself, so a dangling
    // link counts as taken too.
    for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(target, error));
         ++attempt) {
        target = base + "-" + std::to_string(attempt);
    }
    std::filesystem::rename(path, target, error);
    if (error) {
        Log::Warning(std::string("navigation: a ") + what + " stands at " + path.string() +
                     ", where the kept mesh goes, and cannot be moved aside (" + error.message() +
                     "); the mesh is baked at every start");
        return;
    }
    Log::Warning(std::string("navigation: a ") + what + " stood at " + path.string() +
                 ", where the kept mesh goes; moved it to " + target.string() + " and baking anew");
}

// Writes all of `bytes` to the descriptor; false on any failure.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped. An
        // interrupted call is repeated, while a result of zero counts as failure, since repeating
        // it might never end.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

NavMeshBuilder::Result NavMeshCache::Find(const std::vector<float>& input) {
    std::vector<std::uint8_t> bytes;
    if (!Read(bytes)) {
        return {};
    }
    NavMeshBuilder::Result found = Parse(bytes, input);
    // An error is logged here and then cleared, so the caller only has to test the mesh. A file
    // for another input carries no error and passes without a warning.
    if (!found.mesh && !found.error.empty()) {
        Log::Warning("navigation: the kept mesh " + _file.string() + " " + found.error + "; baking anew");
        found.error.clear();
    }
    return found;
}

NavMeshBuilder::Result NavMeshCache::Parse(const std::vector<std::uint8_t>& bytes,
                                           const std::vector<float>& input) {
    NavMeshBuilder::Result found;
    Reader reader(bytes);
    char magic[sizeof Magic] = {};
    if (!reader.Take(magic, sizeof magic)) {
        found.error = "is cut short";
        return found;
    }
    if (std::memcmp(magic, Magic, sizeof Magic) != 0) {
        found.error = "is not a kept mesh of this version";
        return found;
    }
    std::uint64_t inputCount = 0;
    if (!reader.Take(&inputCount, sizeof inputCount)) {
        found.error = "is cut short";
        return found;
    }
    // Compared before anything is allocated: the vector below is sized from the caller's input, so
    // a damaged count in the file cannot ask for a huge block.
    if (inputCount != input.size()) {
        return found;  // another battlefield's
    }
    std::vector<float> stored(input.size());
    if (!reader.Take(stored.data(), stored.size() * sizeof(float))) {
        found.error = "is cut short";
        return found;
    }
    // Compares float values, not bits: 0 and -0 match, while an input holding a NaN never matches
    // and is baked each time.
    if (stored != input) {
        return found;
    }
    std::int32_t polygonCount = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t checksum = 0;
    // The fields are taken left to right, as Keep wrote them. The tile must fill the rest of the
    // file exactly, which also ties the allocation below to bytes that are really there.
    if (!reader.Take(&polygonCount, sizeof polygonCount) || !reader.Take(&dataSize, sizeof dataSize) ||
        !reader.Take(&checksum, sizeof checksum) || dataSize == 0 || dataSize != reader.Left()) {
        found.error = "is cut short or runs on past its mesh";
        return found;
    }
    if (Checksum(reader.Here(), reader.Left()) != checksum) {
        found.error = "does not match its checksum";
        return found;
    }
    // Detour trusts every count and index of a tile: nothing reaches it unchecked.
    if (std::string fault = NavTileCheck::Fault(reader.Here(), reader.Left(), polygonCount); !fault.empty()) {
        found.error = "holds a broken mesh (" + fault + ")";
        return found;
    }
    // Detour owns the tile data and frees it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(dataSize), DT_ALLOC_PERM));
    if (data == nullptr) {
        found.error = "does not fit in memory";
        return found;
    }
    // Copied because the mesh goes on using its tile data long after the caller's bytes are gone.
    std::memcpy(data, reader.Here(), static_cast<std::size_t>(dataSize));
    NavMeshPtr mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA hands the data over only when init succeeds. If it fails, or there is no
    // mesh to take it, the data is still ours to free.
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(dataSize), DT_TILE_FREE_DATA))) {
        dtFree(data);
        found.error = "does not load";
        return found;
    }
    found.mesh = std::move(mesh);
    found.polygonCount = polygonCount;
    return found;
}

bool NavMeshCache::Read(std::vector<std::uint8_t>& bytes) {
    // Reset first, so a lookup that stops before reading reports 0 and not the previous count.
    _lastReadBytes = 0;
    const std::string path = _file.string();
    // Looked at before it is opened: opening a pipe could wait for a writer forever, and a device
    // could have no end.
    struct stat seen {};
    if (::lstat(_file.c_str(), &seen) != 0) {
        // No file at all is the normal first run and is not worth a warning.
        if (errno != ENOENT) {
            Log::Warning("navigation: cannot look at the kept mesh " + path + " (" + Reason() +
                         "); baking anew");
        }
        return false;
    }
    if (S_ISLNK(seen.st_mode)) {
        Log::Warning("navigation: the kept mesh " + path +
                     " is a link, which is not followed; baking anew and keeping a file in its place");
        return false;
    }
    if (!S_ISREG(seen.st_mode)) {
        MoveAside(_file, KindOf(seen.st_mode));
        return false;
    }
    if (seen.st_size < 0 || static_cast<std::uint64_t>(seen.st_size) > MaxFileBytes) {
        Log::Warning("navigation: the kept mesh " + path + " holds " + std::to_string(seen.st_size) +
                     " bytes, more than a kept mesh ever does; baking anew");
        return false;
    }
    // The path may have changed since lstat: O_NOFOLLOW refuses a link put there, and O_NONBLOCK
    // keeps a pipe from holding up the open.
    const int fd = ::open(_file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("navigation: cannot open the kept mesh " + path + " (" + Reason() + "); baking anew");
        return false;
    }
    // Still the file looked at: something put in its place meanwhile is not read.
    struct stat opened {};
    // Device and inode number together identify a file, so a match means the descriptor is the
    // very file that was measured.
    bool whole = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == seen.st_dev &&
                 opened.st_ino == seen.st_ino;
    if (whole) {
        // One byte more than the file had, to see it grow while it is read.
        bytes.resize(static_cast<std::size_t>(seen.st_size) + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                whole = false;
            }
            // Zero is the end of the file and leaves the verdict to the size check below; a
            // negative result has already marked the read as failed.
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        _lastReadBytes = got;
        // For a file seen at 2000 bytes the buffer holds 2001: reading 2000 passes, 2001 means it
        // grew and 1999 that it shrank, and both are refused.
        whole = whole && got == static_cast<std::size_t>(seen.st_size);
        // Drops the spare byte; left in, it would make Parse find more bytes than the tile's size
        // and refuse a good file.
        bytes.resize(got);
    }
    ::close(fd);
    if (!whole) {
        Log::Warning("navigation: the kept mesh " + path +
                     " changed or failed while it was read; baking anew");
    }
    return whole;
}

// The layout is magic (8 bytes), input count (8), the input floats, polygon count (4), tile size
// (8), checksum (8), then the tile. With 100 floats the tile starts at byte 8 + 8 + 400 + 4 + 8 +
// 8 = 436. Values go in as they lie in memory, in the machine's own byte order and without
// padding. Only tile 0 is kept, as the builder makes one tile.
void NavMeshCache::Keep(const std::vector<float>& input, const dtNavMesh& mesh, int polygonCount) {
    const dtMeshTile* tile = mesh.getTile(0);
    if (tile == nullptr || tile->data == nullptr || tile->dataSize <= 0) {
        return;
    }
    const auto dataSize = static_cast<std::uint64_t>(tile->dataSize);
    const std::uint64_t inputCount = input.size();
    const auto polygons = static_cast<std::int32_t>(polygonCount);
    const std::uint64_t checksum = Checksum(tile->data, static_cast<std::size_t>(dataSize));
    std::vector<std::uint8_t> bytes;
    Append(bytes, Magic, sizeof Magic);
    Append(bytes, &inputCount, sizeof inputCount);
    Append(bytes, input.data(), input.size() * sizeof(float));
    Append(bytes, &polygons, sizeof polygons);
    Append(bytes, &dataSize, sizeof dataSize);
    Append(bytes, &checksum, sizeof checksum);
    Append(bytes, tile->data, static_cast<std::size_t>(dataSize));
    // The same bound as in Read, since a larger file would be refused at every start. An earlier
    // file stays in place.
    if (bytes.size() > MaxFileBytes) {
        Log::Info("navigation: the mesh takes " + std::to_string(bytes.size()) +
                  " bytes, more than is kept; it is baked at every start");
        return;
    }
    // Written aside, flushed and moved over the old file, so a run stopped halfway leaves the old
    // file or the new one, never a torn one. The rename replaces a link itself, not what it points to.
    std::filesystem::path partial = _file;
    partial += ".partial";
    // Left by a run stopped halfway; a link is removed, not followed, and a folder moved aside.
    std::error_code stale;
    // Nothing there is not an error, and an empty folder is simply removed; a folder with contents
    // makes the call fail and is moved aside.
    if (std::filesystem::remove(partial, stale); stale) {
        MoveAside(partial, "folder");
    }
    // O_EXCL creates the file or fails, so the bytes never go into something that already stands
    // there.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("navigation: cannot keep the mesh in " + partial.string() + " (" + Reason() +
                     "); the next start bakes it again");
        return;
    }
    // Flushed before the rename, or a power cut could leave the new name on disk without its
    // contents.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken before the close, which may overwrite errno.
    const std::string writeError = written ? "" : Reason();
    ::close(fd);
    std::error_code error;
    if (written) {
        std::filesystem::rename(partial, _file, error);
    }
    // Either failure removes the side file and leaves the old kept file as it was. When the write
    // failed no rename was tried, so the reason comes from writeError.
    if (!written || error) {
        std::filesystem::remove(partial, stale);
        Log::Warning("navigation: cannot keep the mesh in " + _file.string() + " (" +
                     (written ? error.message() : writeError) + "); the next start bakes it again");
        return;
    }
    // The rename itself is made lasting too.
    const int folder = ::open(_file.parent_path().empty() ? "." : _file.parent_path().c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is passed over: the new file is already in place, and only
    // its lasting through a crash is less certain.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace engine
