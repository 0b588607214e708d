/*
 * Puts a layer between SQLite and the real file system that keeps an account of free bytes. The
 * constructor copies the real sqlite3_vfs, swaps in its own open and delete and registers the
 * copy; Open then gives each file a method table that forwards to the real file behind it. Writes
 * that grow a file are charged to _free, while truncating and deleting pay back into it. Open
 * files point to the FullDiskVfs object, so connections made through it must be closed before it
 * goes.
 */
#include "tests/engine/storage/FullDiskVfs.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

namespace engine {

// Our file, followed in the same block by the real file system's.
struct FullDiskVfs::File {
    // Must stay the first member: SQLite knows only the address of base, and Of casts that same
    // address back to File.
    sqlite3_file base;
    FullDiskVfs* disk;
    std::string* path;

    // The real file starts right behind this struct, in the extra bytes that szOsFile asks SQLite
    // for.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    static sqlite3_io_methods Methods;
};

namespace {

using SqlFile = sqlite3_file;

// A failed size query counts as 0, so a write after it is charged as if the file were empty.
std::int64_t SizeOf(sqlite3_file* real) {
    sqlite3_int64 size = 0;
    return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

}  // namespace

// The order of the entries is fixed by sqlite3_io_methods; version 3 covers the shared memory and
// fetch calls at the end. As the initializer of a member of a nested class, these lambdas may use
// the private fields of FullDiskVfs.
sqlite3_io_methods FullDiskVfs::File::Methods = {
    3,
    [](SqlFile* f) {
        auto* file = Of(f);
        int code =
            file->Real()->pMethods != nullptr ? file->Real()->pMethods->xClose(file->Real()) : SQLITE_OK;
        // Only the path is freed here, as SQLite owns the block that holds the File.
        delete file->path;
        return code;
    },
    [](SqlFile* f, void* buffer, int amount, sqlite3_int64 offset) {
        return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), buffer, amount, offset);
    },
    [](SqlFile* f, const void* buffer, int amount, sqlite3_int64 offset) {
        auto* file = Of(f);
        if (file->disk->_beforeWrite) {
            file->disk->_beforeWrite(std::filesystem::path(*file->path).filename().string());
        }
        const std::int64_t size = SizeOf(file->Real());
        // Only bytes past the present end cost space. With 4096 bytes in the file, writing 4096 at
        // offset 4096 grows it by 4096, while writing them at offset 0 grows it by 0 and passes
        // even on a full disk.
        const std::int64_t growth = std::max<std::int64_t>(0, offset + amount - size);
        if (growth > file->disk->_free) {
            ++file->disk->_refused;
            return SQLITE_FULL;
        }
        int code = file->Real()->pMethods->xWrite(file->Real(), buffer, amount, offset);
        // Charged only after the real write succeeds, so a failed one leaves the account as it
        // was.
        if (code == SQLITE_OK) {
            file->disk->_free -= growth;
            file->disk->Grew(*file->path, size + growth);
        }
        return code;
    },
    [](SqlFile* f, sqlite3_int64 size) {
        auto* file = Of(f);
        const std::int64_t before = SizeOf(file->Real());
        int code = file->Real()->pMethods->xTruncate(file->Real(), size);
        if (code == SQLITE_OK && size < before) {
            file->disk->_free += before - size;
        }
        return code;
    },
    [](SqlFile* f, int flags) { return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags); },
    [](SqlFile* f, sqlite3_int64* size) { return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size); },
    [](SqlFile* f, int lock) { return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), lock); },
    [](SqlFile* f, int lock) { return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), lock); },
    [](SqlFile* f, int* out) { return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out); },
    [](SqlFile* f, int op, void* arg) {
        return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
    },
    [](SqlFile* f) { return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real()); },
    [](SqlFile* f) { return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real()); },
    [](SqlFile* f, int page, int size, int extend, void volatile** out) {
        return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), page, size, extend, out);
    },
    [](SqlFile* f, int offset, int n, int flags) {
        return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
    },
    [](SqlFile* f) { Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real()); },
    [](SqlFile* f, int deleteFlag) { return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag); },
    // No memory-mapped reads: every read goes through xRead.
    [](SqlFile*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    },
    [](SqlFile*, sqlite3_int64, void*) { return SQLITE_OK; },
};

FullDiskVfs::FullDiskVfs(std::int64_t freeBytes) : _real(sqlite3_vfs_find(nullptr)), _free(freeBytes) {
    _vfs = *_real;
    _vfs.iVersion = std::min(_real->iVersion, 3);
    // SQLite allocates this many bytes for each file, enough for our File and the real one behind
    // it.
    _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
    _vfs.zName = "mergefront-full-disk";
    _vfs.pAppData = this;
    _vfs.xOpen = &FullDiskVfs::Open;
    _vfs.xDelete = &FullDiskVfs::Delete;
    sqlite3_vfs_register(&_vfs, 1);
}

FullDiskVfs::~FullDiskVfs() {
    sqlite3_vfs_unregister(&_vfs);
    // Unregistering the default leaves the choice of the next one to SQLite, so the real file
    // system is named again explicitly.
    sqlite3_vfs_register(_real, 1);
}

FullDiskVfs& FullDiskVfs::Of(sqlite3_vfs* vfs) {
    return *static_cast<FullDiskVfs*>(vfs->pAppData);
}

void FullDiskVfs::Grew(const std::string& path, std::int64_t size) {
    const std::string name = std::filesystem::path(path).filename().string();
    // Kept by bare file name, so files of the same name in different folders share one entry.
    _largest[name] = std::max(_largest[name], size);
}

std::int64_t FullDiskVfs::LargestSize(const std::string& fileName) const {
    auto it = _largest.find(fileName);
    return it == _largest.end() ? 0 : it->second;
}

int FullDiskVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* base, int flags, int* outFlags) {
    FullDiskVfs& disk = Of(vfs);
    auto* file = new (base) File{};
    file->disk = &disk;
    file->path = new std::string(name != nullptr ? name : "");
    // The real file system gets its own sqlite3_vfs, because pAppData in ours points to this disk.
    int code = disk._real->xOpen(disk._real, name, file->Real(), flags, outFlags);
    if (code != SQLITE_OK) {
        delete file->path;
        file->path = nullptr;
        // SQLite calls xClose only when pMethods is set.
        file->base.pMethods = nullptr;
        return code;
    }
    file->base.pMethods = &File::Methods;
    return SQLITE_OK;
}

int FullDiskVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    FullDiskVfs& disk = Of(vfs);
    std::error_code error;
    // Measured before the delete, since afterwards there is no file to ask. If the size cannot be
    // read, nothing is paid back.
    const auto size = std::filesystem::file_size(name, error);
    int code = disk._real->xDelete(disk._real, name, syncDir);
    if (code == SQLITE_OK && !error) {
        disk._free += static_cast<std::int64_t>(size);
    }
    return code;
}

}  // namespace engine
