#include "engine/storage/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::optional<long> ReadOwner(int fd) {
    char text[32] = {};
    const ssize_t read = pread(fd, text, sizeof(text) - 1, 0);
    if (read <= 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace

SaveFolderLock::SaveFolderLock(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path path = folder / FileName;
    // Never through a link, and never blocking on something that is not a file.
    constexpr int Flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    _fd = open(path.c_str(), O_RDWR | O_CREAT | Flags, 0644);
    const bool writable = _fd >= 0;
    const int createError = errno;
    if (_fd < 0) {
        // A read-only folder may still hold the lock file of an earlier run; a lock needs no writing.
        _fd = open(path.c_str(), O_RDONLY | Flags);
    }
    struct stat info {};
    if (_fd < 0 || fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        _problem = path.string() + ": " +
                   (_fd < 0 ? std::strerror(errno == ENOENT ? createError : errno) : "not a regular file");
        if (_fd >= 0) {
            close(_fd);
            _fd = -1;
        }
        return;
    }
    int locked = 0;
    while ((locked = flock(_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int reason = errno;
        if (reason == EWOULDBLOCK) {
            _state = State::InUse;
            _owner = ReadOwner(_fd);
        } else {
            _problem = path.string() + ": " + std::strerror(reason);
        }
        close(_fd);
        _fd = -1;
        return;
    }
    _state = State::Owned;
    if (writable) {
        const std::string pid = std::to_string(getpid()) + "\n";
        if (ftruncate(_fd, 0) != 0 ||
            pwrite(_fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            _problem =
                path.string() + ": cannot note this process as the owner (" + std::strerror(errno) + ")";
        }
    }
}

SaveFolderLock::~SaveFolderLock() {
    // The file stays: removing it would let a later process lock a new file beside one still locked.
    if (_fd >= 0) {
        close(_fd);
    }
}

}  // namespace engine
