// Writes the game's sound effects as 16-bit mono WAV files, one per sound kind, into the folder given
// on the command line. Run by the build; every sound is synthesised here, nothing is recorded.
//
//   make_sounds OUT_DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double Tau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples Silence(double seconds) {
    // The length fixed here is final, 0.25 s being 11025 samples; the functions below mix into the
    // buffer and never grow it.
    return Samples(static_cast<std::size_t>(seconds * SampleRate), 0.0);
}

// A struck note: a sine with a little of its octave and fifth, sharp attack, exponential decay.
void Bell(Samples& out, double start, double frequency, double length, double gain, double decay = 6.0) {
    const auto first = static_cast<std::size_t>(start * SampleRate);
    const auto count = static_cast<std::size_t>(length * SampleRate);
    // A note that would run past the end of the buffer is cut there.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The level climbs from 0 to full in 4 ms, about 176 samples, while the decay runs from
        // the start: at the default 6.0 a note is down to about 5% after 0.5 s.
        const double envelope = std::min(t / 0.004, 1.0) * std::exp(-decay * t);
        const double tone = std::sin(Tau * frequency * t) + 0.35 * std::sin(Tau * 2.0 * frequency * t) +
                            0.15 * std::sin(Tau * 3.0 * frequency * t);
        // Added, not assigned, so that overlapping notes sound together.
        out[first + i] += gain * envelope * tone;
    }
}

// A square-ish blip (soft-clipped sine) for the coin sound.
void Blip(Samples& out, double start, double frequency, double length, double gain) {
    const auto first = static_cast<std::size_t>(start * SampleRate);
    const auto count = static_cast<std::size_t>(length * SampleRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double envelope = std::min(t / 0.003, 1.0) * std::exp(-9.0 * t);
        // Tripling the sine before tanh flattens its tops, as tanh(3) is about 0.995, and that
        // gives the squarer tone.
        out[first + i] += gain * envelope * std::tanh(3.0 * std::sin(Tau * frequency * t));
    }
}

// A pitch sweep with the phase carried, so the glide has no clicks.
void Sweep(Samples& out, double start, double from, double to, double length, double gain) {
    const auto first = static_cast<std::size_t>(start * SampleRate);
    const auto count = static_cast<std::size_t>(length * SampleRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(count);
        // Glides by equal ratios, so both ends must be above zero: from 300 to 900 Hz the midpoint
        // is about 520, not 600.
        const double frequency = from * std::pow(to / from, u);
        phase += Tau * frequency / SampleRate;
        // Half a sine wave: silent at the start, loudest in the middle and fading out again
        // towards the end.
        const double envelope = std::sin(std::numbers::pi * u);
        out[first + i] += gain * envelope * (std::sin(phase) + 0.2 * std::sin(2.0 * phase));
    }
}

// A hit: a burst of filtered noise over a falling low thump.
void Impact(Samples& out, double gain) {
    // A fixed seed gives the same noise on every run.
    std::uint32_t seed = 0x2545F491u;
    double low = 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Relies on unsigned arithmetic wrapping at 32 bits.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits, divided by 2^24, give 0 up to just under 1, which is then stretched
        // to the range from -1 to 1.
        const double noise = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        // Moves a quarter of the way to each new noise value, which dulls the fast changes.
        low += (noise - low) * 0.25;
        // The thump falls from 185 Hz towards 45 Hz and is near 87 Hz after 0.1 s.
        phase += Tau * (140.0 * std::exp(-12.0 * t) + 45.0) / SampleRate;
        const double envelope = std::min(t / 0.002, 1.0) * std::exp(-22.0 * t);
        out[i] += gain * envelope * (0.7 * low + 0.8 * std::sin(phase));
    }
}

Samples Merge() {
    Samples out = Silence(0.6);
    Bell(out, 0.00, 659.25, 0.5, 0.35);  // E5
    Bell(out, 0.09, 987.77, 0.5, 0.35);  // B5
    Sweep(out, 0.0, 300.0, 900.0, 0.18, 0.15);
    return out;
}

Samples Buy() {
    Samples out = Silence(0.5);
    Blip(out, 0.00, 1318.5, 0.12, 0.3);  // E6
    Blip(out, 0.07, 1975.5, 0.35, 0.3);  // B6
    return out;
}

Samples Uplift() {
    Samples out = Silence(0.3);
    Sweep(out, 0.0, 220.0, 520.0, 0.22, 0.45);
    return out;
}

Samples Damage() {
    Samples out = Silence(0.25);
    Impact(out, 0.8);
    return out;
}

Samples Win() {
    Samples out = Silence(2.0);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
    // Notes start 0.14 s apart. The last begins at 0.42 s and decays more slowly; its 1.8 s would
    // end at 2.22, so the buffer cuts it at 2.0.
    for (int i = 0; i < 4; ++i) {
        Bell(out, 0.14 * i, notes[i], i == 3 ? 1.8 : 0.5, 0.28, i == 3 ? 2.2 : 5.0);
    }
    // These two start together with the last note, 3 * 0.14 = 0.42 s, and turn it into a chord.
    Bell(out, 0.42, 659.25, 1.5, 0.14, 2.2);
    Bell(out, 0.42, 783.99, 1.5, 0.14, 2.2);
    return out;
}

Samples Loose() {
    Samples out = Silence(2.0);
    const double notes[] = {392.0, 349.23, 311.13, 261.63};  // G4 F4 Eb4 C4
    for (int i = 0; i < 4; ++i) {
        Bell(out, 0.3 * i, notes[i], i == 3 ? 1.1 : 0.5, 0.32, i == 3 ? 2.5 : 4.0);
    }
    // Starts with the last note, at 3 * 0.3 = 0.9 s and on its pitch, then slides down beneath it.
    Sweep(out, 0.9, 261.63, 196.0, 1.0, 0.12);
    return out;
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
    double peak = 0.0;
    for (double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    // Only ever turns a sound down: a peak of 1.2 gives 0.75, while quieter sounds keep their
    // level and silence avoids a division by zero.
    const double scale = peak > 0.9 ? 0.9 / peak : 1.0;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0, 1.0) * 32767.0));
    }
    std::ofstream file(path, std::ios::binary);
    // Both helpers write the bytes as they lie in memory; WAV wants the low byte first, which a
    // little-endian host gives.
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    file.write("RIFF", 4);
    // Counts what follows this field: 36 bytes of header and the samples. For 0.25 s that is 36 +
    // 22050 = 22086.
    u32(36 + bytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(SampleRate);
    u32(SampleRate * 2);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(bytes);
    file.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    // If the file could not be opened, the writes above did nothing and the stream is false here.
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // This overload reports errors without throwing. If the folder cannot be made, opening the
    // first file in it fails and ends the run below.
    std::filesystem::create_directories(folder, error);
    // File names are the clip names of the game's sound table.
    const std::pair<const char*, std::function<Samples()>> sounds[] = {
        {"merge", Merge},   {"buy", Buy}, {"uplift", Uplift},
        {"damage", Damage}, {"win", Win}, {"loose", Loose},
    };
    // The first failure ends the run with 1, and files already written stay in place.
    for (const auto& [name, make] : sounds) {
        const auto path = folder / (std::string(name) + ".wav");
        if (!WriteWav(path, make())) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
