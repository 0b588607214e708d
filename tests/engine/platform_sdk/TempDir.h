/*
 * Builds each folder's name from the process id and a counter, so objects in one process or in
 * several running at once do not collide. Copying is ruled out because two owners would delete the
 * same folder.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_sdk {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> next{0};
        _path = std::filesystem::temp_directory_path() /
                ("mf-sdk-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        // Process ids get reused, so leftovers of an earlier run may carry this name.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace test_sdk
