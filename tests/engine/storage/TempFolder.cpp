/*
 * Creates a uniquely named folder in the constructor and removes the whole tree in the destructor,
 * even if a test took away permissions.
 */
#include "tests/engine/storage/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace engine {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mf-prefs-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so the pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("mkdtemp failed", pattern,
                                                std::error_code(errno, std::generic_category()));
    }
    _path = pattern;
}

TempFolder::~TempFolder() {
    // Filesystem errors land here, because a destructor must not throw.
    std::error_code error;
    // A read-only folder made by a test must be writable again before it can be removed.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_path, error)) {
        // A folder is visited before its contents, so the rights arrive before the iterator enters
        // it.
        if (entry.is_directory(error)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    std::filesystem::remove_all(_path, error);
}

}  // namespace engine
