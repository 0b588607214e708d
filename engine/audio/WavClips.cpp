/*
 * Turns WAV files on disk into mono float clips. LoadWavClips lists a folder, sorts the paths and
 * passes each one to ReadWavClip, which reads the whole file into memory, walks its chunks and
 * decodes the samples through the two small helpers. Each problem ReadWavClip finds in a file
 * comes back as an empty result plus a reason, so one bad file costs a log line and the rest still
 * load.
 */
#include "engine/audio/WavClips.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Starts from the last byte because the lowest byte comes first in the file: 44 AC in hex gives
// 0xAC, then 0xAC44, which is 44100.
std::uint32_t Little(const unsigned char* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

// One sample of `bits` at `at` as -1 to 1.
float Sample(const unsigned char* at, int bits, bool floating) {
    // Copied bytewise because the address inside the file buffer need not be aligned for a float.
    // The value is not clamped.
    if (floating) {
        float value = 0.0f;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about
            // 0.992.
            return (static_cast<float>(at[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(Little(at, 2))) / 32768.0f;
        case 24:
            // Shifting up by 8 puts the 24-bit sign in bit 31, and the signed shift back down
            // spreads it: FF FF FF becomes -256, then -1.
            return static_cast<float>(static_cast<std::int32_t>(Little(at, 3) << 8) >> 8) / 8388608.0f;
        default:
            return static_cast<float>(static_cast<std::int32_t>(Little(at, 4))) / 2147483648.0f;
    }
}

}  // namespace

std::optional<AudioClip> ReadWavClip(const std::filesystem::path& path, std::string name,
                                     std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<AudioClip> {
        if (error != nullptr) {
            *error = path.string() + ": " + why;
        }
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail("cannot be opened");
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("not a RIFF WAVE file");
    }
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks are padded to an even length; any we do not need is stepped over.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = Little(chunk + 4, 4);
        // Cuts a chunk that claims more than the file holds: at offset 36 of a 444-byte file, a
        // claimed 1000 bytes becomes 400. The loop condition keeps this subtraction from going
        // below zero.
        const std::size_t body = std::min(size, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (body < 16) {
                return fail("its fmt chunk is too short");
            }
            format = static_cast<int>(Little(chunk + 8, 2));
            channels = static_cast<int>(Little(chunk + 10, 2));
            rate = static_cast<int>(Little(chunk + 12, 4));
            bits = static_cast<int>(Little(chunk + 22, 2));
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first two bytes.
            if (format == 0xFFFE && body >= 26) {
                format = static_cast<int>(Little(chunk + 32, 2));
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = body;
        }
        // Steps by the declared size, not the cut one, so a truncated chunk ends the walk. A size
        // of 5 moves on 14 bytes: header, body and one pad byte.
        at += 8 + size + (size & 1);
    }
    if (format == 0) {
        return fail("no fmt chunk");
    }
    const bool floating = format == 3 && bits == 32;
    // Past this check the sample width is 1 to 4 whole bytes, which Sample and the division by
    // frameBytes below rely on.
    if (!floating && (format != 1 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))) {
        return fail("samples of format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits are not read (PCM or 32-bit float only)");
    }
    if (channels < 1 || rate < 1) {
        return fail("fmt chunk names " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                    " Hz");
    }
    if (data == nullptr) {
        return fail("no data chunk");
    }
    const std::size_t sampleBytes = static_cast<std::size_t>(bits / 8);
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(channels);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    std::vector<float> samples(dataSize / frameBytes);
    for (std::size_t frame = 0; frame < samples.size(); ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < channels; ++channel) {
            sum += Sample(data + frame * frameBytes + static_cast<std::size_t>(channel) * sampleBytes, bits,
                          floating);
        }
        // The average keeps full-scale channels in range: 1.0 and 0.5 give 0.75.
        samples[frame] = sum / static_cast<float>(channels);
    }
    if (samples.empty()) {
        return fail("no samples");
    }
    return AudioClip::FromSamples(std::move(name), std::move(samples), rate);
}

std::vector<AudioClip> LoadWavClips(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".wav") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting gives the same clip order on every run.
    std::sort(files.begin(), files.end());
    std::vector<AudioClip> clips;
    for (const auto& path : files) {
        std::string reason;
        if (std::optional<AudioClip> clip = ReadWavClip(path, path.stem().string(), &reason)) {
            clips.push_back(std::move(*clip));
        } else {
            Log::Warning("audio: skipping " + reason);
        }
    }
    return clips;
}

}  // namespace engine
