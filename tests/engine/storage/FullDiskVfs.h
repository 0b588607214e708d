#pragma once
// A disk with little room for tests: while one lives it is SQLite's default file system, passing every
// call through to the real one but refusing (SQLITE_FULL) any write that would grow the files past the
// free space it is given. Truncating or deleting a file gives its space back. A test can also look at
// each write before it happens (the crash test dies there).

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

class FullDiskVfs {
public:
    explicit FullDiskVfs(std::int64_t freeBytes);
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void SetFreeBytes(std::int64_t freeBytes) { _free = freeBytes; }
    std::int64_t FreeBytes() const { return _free; }
    // Writes refused so far.
    int Refused() const { return _refused; }
    // The largest size the file of that name (e.g. "prefs.db-wal") reached.
    std::int64_t LargestSize(const std::string& fileName) const;
    // Called with the file's name (e.g. "prefs.db") before each write is passed on or refused.
    void SetBeforeWrite(std::function<void(const std::string& fileName)> beforeWrite) {
        _beforeWrite = std::move(beforeWrite);
    }

private:
    struct File;
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static FullDiskVfs& Of(sqlite3_vfs* vfs);
    void Grew(const std::string& path, std::int64_t size);

    sqlite3_vfs _vfs{};
    sqlite3_vfs* _real = nullptr;
    std::int64_t _free = 0;
    int _refused = 0;
    std::map<std::string, std::int64_t> _largest;
    std::function<void(const std::string&)> _beforeWrite;
};

}  // namespace engine
