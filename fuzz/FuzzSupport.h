#pragma once
// What every fuzz target shares: a log that keeps quiet and a scratch folder of its own.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

// Millions of runs would otherwise print millions of lines about broken input, which is expected.
class QuietLog final : public engine::ILogSink {
public:
    QuietLog() { engine::Log::SetSink(this); }
    void Write(const engine::LogRecord&) override {}
};

// A folder made once per process, in memory (/dev/shm) where there is one: the targets write files on
// every run, and a disk's syncs would make each run a hundred times slower.
inline std::filesystem::path ScratchFolder(const char* name) {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path parent =
        std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK) == 0
            ? shm
            : std::filesystem::temp_directory_path();
    std::string pattern = (parent / (std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        abort();
    }
    return pattern;
}

}  // namespace fuzz
