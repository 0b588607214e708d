#pragma once
// Makes one process the owner of a save folder while the lock lives: an flock on a lock file in the folder,
// which the system drops when the process ends however it ends, so a killed owner never blocks the next.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SaveFolderLock {
public:
    static constexpr const char* FileName = "mergefront.lock";

    enum class State {
        Owned,        // this process owns the folder
        InUse,        // another process owns it; nothing in the folder was changed
        Unavailable,  // no lock file can be opened there (a read-only folder, no room): nobody can own it
    };

    // Creates the folder when missing, then takes the lock without waiting. The owner writes its process
    // id into the lock file, for the message of a process that finds the folder in use.
    explicit SaveFolderLock(const std::filesystem::path& folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    State GetState() const { return _state; }
    // The owner's process id as the lock file gives it, when the folder is in use and the owner wrote it.
    std::optional<long> Owner() const { return _owner; }
    // Why the lock is unavailable, or what went wrong noting the owner.
    const std::string& Problem() const { return _problem; }

private:
    int _fd = -1;
    State _state = State::Unavailable;
    std::optional<long> _owner;
    std::string _problem;
};

}  // namespace engine
