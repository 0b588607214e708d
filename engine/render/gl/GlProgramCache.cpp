/*
 * Keeps linked program binaries in one file, so that a later run can skip compiling. The
 * constructor reads the file into `_entries`, Load feeds an entry to the driver, and Remember
 * queues programs that had to be compiled. Save then fetches the queued binaries and rewrites the
 * file if `_changed` is set. Entries are found by a hash of their sources, and the whole file is
 * tied to one driver key. A file that fails a check is dropped whole, which costs a recompile and
 * nothing more.
 */
#include "engine/render/gl/GlProgramCache.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr char Magic[4] = {'M', 'F', 'P', 'B'};
// Read and Save must agree on the layout: magic, version, key length, key, entry count, then hash,
// format, length and binary per entry, and a closing hash. Raise this when the layout changes, so
// that older files are refused.
constexpr std::uint32_t FileVersion = 1;

// Passing an earlier result as `hash` continues it, as if the byte runs were joined.
std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t count,
                    std::uint64_t hash = 14695981039346656037ull) {
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Reads little-endian fields off a byte span; any read past the end fails every later one.
struct Reader {
    const std::uint8_t* at;
    std::size_t left;
    bool ok = true;

    bool Take(void* out, std::size_t count) {
        if (!ok || count > left) {
            ok = false;
            return false;
        }
        std::memcpy(out, at, count);
        at += count;
        left -= count;
        return true;
    }
    // Takes at most 8 bytes. A failed read gives 0, which is also a valid value, so callers have
    // to look at `ok`.
    std::uint64_t Number(int bytes) {
        std::uint8_t raw[8] = {};
        if (!Take(raw, static_cast<std::size_t>(bytes))) {
            return 0;
        }
        std::uint64_t value = 0;
        // Starts at the highest byte: 01 02 00 00 becomes 0x0201, or 513, whatever the machine's
        // byte order.
        for (int i = bytes - 1; i >= 0; --i) {
            value = (value << 8) | raw[i];
        }
        return value;
    }
};

bool DriverHandsOutBinaries() {
#if MF_WEB
    return false;  // WebGL has no program binaries
#else
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

}  // namespace

// Needs a current GL context, as the driver is asked for its binary formats here. Without any, the
// file is not read and the cache stays idle.
GlProgramCache::GlProgramCache(std::filesystem::path file, bool writable, std::string driverKey)
    : _file(std::move(file)),
      _writable(writable),
      _key(std::move(driverKey)),
      _active(DriverHandsOutBinaries()) {
    if (_active) {
        Read();
    }
}

std::string GlProgramCache::DriverKey() {
    std::string key;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        key += text != nullptr ? text : "";
        key += '\n';
    }
    return key;
}

std::uint64_t GlProgramCache::SourceHash(const char* vertexSource, const char* fragmentSource) {
    // The zero byte marks where the vertex source ends; without it "ab" + "c" and "a" + "bc" would
    // hash alike.
    const std::uint8_t separator = 0;
    std::uint64_t hash =
        Fnv1a(reinterpret_cast<const std::uint8_t*>(vertexSource), std::strlen(vertexSource));
    hash = Fnv1a(&separator, 1, hash);
    return Fnv1a(reinterpret_cast<const std::uint8_t*>(fragmentSource), std::strlen(fragmentSource), hash);
}

void GlProgramCache::Read() {
    std::error_code error;
    const auto size = std::filesystem::file_size(_file, error);
    if (error) {
        return;  // none yet
    }
    // Drops entries already read as well, and sets `_changed` so that Save replaces the file even
    // if nothing else is new.
    auto refuse = [this](const std::string& why) {
        Log::Info("renderer: the program cache " + _file.filename().string() + " " + why +
                  "; the programs are compiled again and the file replaced");
        _entries.clear();
        _changed = true;
    };
    if (size > MaxFileBytes) {
        refuse("is too large");
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // The minimum of 12 bytes also keeps the subtraction for `body` from wrapping below zero.
    if (bytes.size() < sizeof Magic + 8 || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
        refuse("is not one");
        return;
    }
    // The last eight bytes check all before them: a cut or scribbled file is found here.
    const std::size_t body = bytes.size() - 8;
    Reader check{bytes.data() + body, 8};
    if (check.Number(8) != Fnv1a(bytes.data(), body)) {
        refuse("is damaged");
        return;
    }
    Reader reader{bytes.data() + sizeof Magic, body - sizeof Magic};
    if (reader.Number(4) != FileVersion) {
        refuse("is of another version");
        return;
    }
    std::string key(reader.Number(4), '\0');
    // An exact match is required, since a binary is only good for the driver that produced it.
    if (!reader.Take(key.data(), key.size()) || key != _key) {
        refuse("was made by another driver");
        return;
    }
    const std::uint64_t count = reader.Number(4);
    for (std::uint64_t i = 0; i < count && reader.ok; ++i) {
        const std::uint64_t hash = reader.Number(8);
        Entry entry;
        entry.format = static_cast<GLenum>(reader.Number(4));
        const std::uint64_t length = reader.Number(4);
        // Checked before the resize, so a wrong length cannot ask for more memory than the file
        // has bytes.
        if (length > reader.left) {
            reader.ok = false;
            break;
        }
        entry.binary.resize(length);
        reader.Take(entry.binary.data(), entry.binary.size());
        _entries[hash] = std::move(entry);
    }
    // Bytes left over count as damage too: the entries must end exactly where the closing hash
    // begins.
    if (!reader.ok || reader.left != 0) {
        refuse("is damaged");
    }
}

bool GlProgramCache::Load(GLuint program, std::uint64_t sourceHash) {
    auto found = _entries.find(sourceHash);
    if (!_active || found == _entries.end()) {
        return false;
    }
#if MF_WEB
    (void)program;
    return false;
#else
    Entry& entry = found->second;
    glProgramBinary(program, entry.format, entry.binary.data(), static_cast<GLsizei>(entry.binary.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        // The driver changed under the same name, or the binary is not what it wrote: build it again.
        _entries.erase(found);
        _changed = true;
        return false;
    }
    // Save writes only entries marked as used, so one that is never loaded drops out at the next
    // rewrite.
    entry.used = true;
    ++_loaded;
    return true;
#endif
}

void GlProgramCache::Remember(GLuint program, std::uint64_t sourceHash) {
    // Only the id is queued: asking for the binary now would wait for a link the driver may still
    // be working on.
    if (_active) {
        _remembered.emplace_back(program, sourceHash);
        _changed = true;
    }
}

void GlProgramCache::Put(std::uint64_t sourceHash, GLenum format, std::vector<std::uint8_t> binary) {
    _entries[sourceHash] = Entry{format, std::move(binary), true};
    _changed = true;
}

bool GlProgramCache::Save() {
#if !MF_WEB
    for (const auto& [program, hash] : _remembered) {
        GLint length = 0;
        glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
        // A program that failed to link has no binary and reports length 0.
        if (length <= 0) {
            continue;
        }
        std::vector<std::uint8_t> binary(static_cast<std::size_t>(length));
        GLenum format = 0;
        GLsizei written = 0;
        glGetProgramBinary(program, length, &written, &format, binary.data());
        binary.resize(static_cast<std::size_t>(written));
        if (!binary.empty()) {
            Put(hash, format, std::move(binary));
        }
    }
#endif
    // Emptied before the early return, so these ids, whose programs may be gone later, are not
    // asked about again.
    _remembered.clear();
    // False therefore also means there was nothing to write, not just that writing failed.
    if (!_active || !_writable || !_changed) {
        return false;
    }
    std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
    PutU32(out, FileVersion);
    PutU32(out, static_cast<std::uint32_t>(_key.size()));
    out.insert(out.end(), _key.begin(), _key.end());
    // The count is unknown until the loop has skipped what it leaves out, so its place is held
    // with 0 and filled in afterwards.
    const std::size_t countAt = out.size();
    PutU32(out, 0);
    std::uint32_t count = 0;
    for (const auto& [hash, entry] : _entries) {
        // Programs of older sources are left behind; so is whatever would outgrow the file.
        if (!entry.used || out.size() + 16 + entry.binary.size() + 8 > MaxFileBytes) {
            continue;
        }
        PutU64(out, hash);
        PutU32(out, entry.format);
        PutU32(out, static_cast<std::uint32_t>(entry.binary.size()));
        out.insert(out.end(), entry.binary.begin(), entry.binary.end());
        ++count;
    }
    for (int i = 0; i < 4; ++i) {
        out[countAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
    }
    // Must follow the patched count, which it covers. The hash is computed before PutU64 starts
    // appending.
    PutU64(out, Fnv1a(out.data(), out.size()));

    // Written beside the real file and then renamed over it, so a write that breaks off leaves the
    // old cache intact.
    std::filesystem::path temporary = _file;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        // A failed open or write leaves the stream in a failed state, so this one test catches
        // those as well.
        if (!file.flush()) {
            Log::Warning("renderer: cannot write the program cache " + temporary.string());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, _file, error);
    if (error) {
        Log::Warning("renderer: cannot replace the program cache " + _file.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    // Reached only on success; after a failed write `_changed` stays set and the next Save tries
    // again.
    _changed = false;
    return true;
}

}  // namespace engine
