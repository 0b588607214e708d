#pragma once
// Linked GL programs kept as the driver's own binaries in a file of the save folder, so that a start
// after the first skips compiling them. The file names the driver that made it (vendor, renderer,
// version) and finds each program by a hash of its sources; a missing, damaged, oversized or foreign
// file, or a binary the driver refuses, only means compiling from the sources once more, and the file
// is written anew.

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GlProgramCache {
public:
    // A file above this is not read, and programs that would take the file past it are not stored.
    static constexpr std::size_t MaxFileBytes = 8u << 20;

    // Reads the file made for `driverKey` (by default the current context's driver). Only a process
    // that holds the save folder passes `writable`; the others read and never write.
    GlProgramCache(std::filesystem::path file, bool writable, std::string driverKey = DriverKey());

    // The current context's vendor, renderer and version, one a line.
    static std::string DriverKey();
    static std::uint64_t SourceHash(const char* vertexSource, const char* fragmentSource);

    // Whether the driver hands out program binaries at all (some do not, or not with their own shader
    // cache switched off); when it does not, the cache neither loads nor stores.
    bool Active() const { return _active; }
    // Links `program` (made by glCreateProgram, nothing attached) from the binary stored for the sources;
    // false when there is none or the driver refuses it.
    bool Load(GLuint program, std::uint64_t sourceHash);
    // A program linked from its sources: its binary is read at Save, so the program must live until then.
    void Remember(GLuint program, std::uint64_t sourceHash);
    // Stores a binary as the driver's for these sources.
    void Put(std::uint64_t sourceHash, GLenum format, std::vector<std::uint8_t> binary);
    // Writes the programs this run used, when any was not loaded from the file: to a temporary file
    // first, renamed over the old one. False when nothing could be written (or there was no need).
    bool Save();

    int LoadedCount() const { return _loaded; }
    const std::filesystem::path& File() const { return _file; }

private:
    struct Entry {
        GLenum format = 0;
        std::vector<std::uint8_t> binary;
        bool used = false;
    };
    void Read();

    std::filesystem::path _file;
    bool _writable = false;
    std::string _key;
    bool _active = false;
    bool _changed = false;
    int _loaded = 0;
    std::map<std::uint64_t, Entry> _entries;
    std::vector<std::pair<GLuint, std::uint64_t>> _remembered;
};

}  // namespace engine
