// Renders the game's sound effects from their recipes (assets/sounds/recipes.json) into 16-bit mono
// WAV files, one per clip, named after the clip. Every sound is synthesised from the recipe's layers
// of tones and filtered noise; nothing is recorded, and the same recipe renders the same bytes.
//
//   make_sounds RECIPES OUT_DIR
//
// WAV files in OUT_DIR that no recipe renders (a clip renamed or removed) are deleted.
//
// A fault in the recipes stops the run with the file, the JSON path and what is wrong.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using json = nlohmann::json;

// Turns a JSON recipe into WAV files in two passes: all clips are checked and rendered to memory,
// then written, and stale files are swept last. RenderClip makes one buffer of doubles per clip
// and RenderLayer adds each layer into it, taking every sample through source and envelope,
// filter, drive and gain in that order. Levels may pass 1.0 in the buffer, because WriteWav scales
// the whole clip to its peak afterwards. Checks sit beside the code that uses the values and throw
// Fault with the JSON path, which main turns into a message and exit code 1.
constexpr double Tau = 2.0 * std::numbers::pi;

// The path is empty for the document's root or starts with '/', so main can print it straight
// after the file name: "recipes.json/clips/2/length: missing".
struct Fault : std::runtime_error {
    Fault(const std::string& path, const std::string& what) : std::runtime_error(path + ": " + what) {}
};

// Rejects keys the recipe format does not know, so a misspelt field is not silently ignored.
void OnlyKeys(const json& object, const std::string& path, std::initializer_list<const char*> keys) {
    // An empty array has no items, so without this test it would pass the loop below as if it were
    // a valid object.
    if (!object.is_object()) {
        throw Fault(path, "expected an object");
    }
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&key](const char* known) { return key == known; })) {
            throw Fault(path + "/" + key, "unknown key");
        }
    }
}

// The fallback is returned without a range check, so a caller may pass one outside min and max. A
// key that is present with null is a fault, not a fallback.
double Number(const json& object, const std::string& path, const char* key, double fallback, double min,
              double max) {
    if (!object.contains(key)) {
        return fallback;
    }
    const json& value = object.at(key);
    if (!value.is_number()) {
        throw Fault(path + "/" + key, "expected a number");
    }
    const double number = value.get<double>();
    // Both ends are allowed. Written as a negated test, it would turn away NaN too, since NaN
    // fails every comparison.
    if (!(number >= min && number <= max)) {
        throw Fault(path + "/" + key,
                    "must lie between " + std::to_string(min) + " and " + std::to_string(max));
    }
    return number;
}

double Required(const json& object, const std::string& path, const char* key, double min, double max) {
    if (!object.contains(key)) {
        throw Fault(path + "/" + key, "missing");
    }
    // The 0.0 is only a filler: the key is known to be present, so the fallback cannot be
    // returned.
    return Number(object, path, key, 0.0, min, max);
}

// A state-variable filter (topology-preserving form): stable at every cutoff, so a sweep may run up
// to near the Nyquist frequency without blowing up.
class Filter {
public:
    // None is the state of a layer without a filter; a recipe cannot ask for it by name.
    enum class Type { None, Lowpass, Highpass, Bandpass };

    Filter() = default;
    Filter(const json& recipe, const std::string& path, int sampleRate) : _sampleRate(sampleRate) {
        OnlyKeys(recipe, path, {"type", "frequency", "to", "q"});
        const std::string type = recipe.value("type", "");
        if (type == "lowpass") {
            _type = Type::Lowpass;
        } else if (type == "highpass") {
            _type = Type::Highpass;
        } else if (type == "bandpass") {
            _type = Type::Bandpass;
        } else {
            throw Fault(path + "/type", "expected lowpass, highpass or bandpass");
        }
        // Kept under the true limit of half the rate, where the tangent in Step runs off to
        // infinity. At 44100 Hz the highest cutoff is 19845 Hz.
        const double nyquist = 0.45 * sampleRate;
        from = Required(recipe, path, "frequency", 10.0, nyquist);
        // Must follow the line above: an absent "to" takes the value of `from`, which gives a
        // steady cutoff.
        to = Number(recipe, path, "to", from, 10.0, nyquist);
        _q = Number(recipe, path, "q", 0.707, 0.1, 30.0);
    }

    // `cutoff` in Hz for this sample.
    double Step(double input, double cutoff) {
        if (_type == Type::None) {
            return input;
        }
        // Integrator gain, with the tangent correcting the frequency warping of the digital form.
        // 1000 Hz at 44100 Hz gives about 0.0714. It is worked out per sample because the cutoff
        // may glide.
        const double g = std::tan(std::numbers::pi * cutoff / _sampleRate);
        const double k = 1.0 / _q;
        // The highpass output depends on the band and low outputs of the same sample, which depend
        // on it in turn. This is that loop solved for `high`, with only the input and the two
        // stored states on the right.
        const double high = (input - (g + k) * _band - _low) / (1.0 + g * (g + k));
        const double band = g * high + _band;
        const double low = g * band + _low;
        // The states move on only after all three outputs are known. Both lines use the outputs
        // `band` and `low`, not the stored values, so swapping in the members would change the
        // filter.
        _band = g * high + band;
        _low = g * band + low;
        switch (_type) {
            case Type::Lowpass:
                return low;
            case Type::Highpass:
                return high;
            case Type::Bandpass:
                return band * k;  // unity gain at the centre
            case Type::None:
                break;
        }
        return input;
    }

    double from = 1000.0;  // cutoff at the layer's start, Hz
    double to = 1000.0;    // and at the end of its glide

private:
    Type _type = Type::None;
    int _sampleRate = 44100;
    double _q = 0.707;
    // Integrator states carried from one sample to the next, so a filter object serves one layer
    // and takes its samples in order.
    double _low = 0.0;
    double _band = 0.0;
};

// How a layer's loudness moves: a linear attack, an exponential decay (time constant in seconds,
// none when 0) and a linear release into the layer's end.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double release = 0.01;

    // Unknown keys are not checked here because the envelope's fields lie in the layer's own
    // object, which RenderLayer has already checked.
    Envelope(const json& recipe, const std::string& path) {
        attack = Number(recipe, path, "attack", attack, 0.0, 10.0);
        decay = Number(recipe, path, "decay", decay, 0.0, 100.0);
        release = Number(recipe, path, "release", release, 0.0, 10.0);
    }
    // The three factors multiply, and a zero attack, decay or release drops its factor, which also
    // avoids dividing by zero. With attack 0.01, decay 0.5, release 0.1 and length 1, t = 0.95
    // gives 1 × 0.150 × 0.5, about 0.075.
    double At(double t, double length, double decayScale = 1.0) const {
        double level = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        if (decay > 0.0) {
            level *= std::exp(-t / (decay * decayScale));
        }
        if (release > 0.0) {
            level *= std::clamp((length - t) / release, 0.0, 1.0);
        }
        return level;
    }
};

// The layers are added into `out` from their start; each is cut at the clip's end.
void RenderLayer(const json& layer, const std::string& path, std::vector<double>& out, int sampleRate) {
    // A layer that is not an object gets an empty type and so ends in the Fault below, with its
    // path.
    const std::string type = layer.is_object() ? layer.value("type", "") : "";
    if (type == "tone") {
        OnlyKeys(layer, path,
                 {"type", "comment", "start", "length", "frequency", "to", "glide", "partials", "damping",
                  "vibrato", "attack", "decay", "release", "gain", "drive", "filter"});
    } else if (type == "noise") {
        OnlyKeys(layer, path,
                 {"type", "comment", "start", "length", "seed", "attack", "decay", "release", "gain", "drive",
                  "filter"});
    } else {
        throw Fault(path + "/type", "expected tone or noise");
    }
    const double clipLength = static_cast<double>(out.size()) / sampleRate;
    const double start = Number(layer, path, "start", 0.0, 0.0, clipLength);
    // A layer starting exactly at the clip's end gets a default length of 0, and the sample loop
    // then does not run.
    const double length = Number(layer, path, "length", clipLength - start, 0.001, 60.0);
    const double gain = Number(layer, path, "gain", 1.0, 0.0, 10.0);
    const double drive = Number(layer, path, "drive", 0.0, 0.0, 50.0);
    const Envelope envelope(layer, path);
    Filter filter;
    if (layer.contains("filter")) {
        filter = Filter(layer.at("filter"), path + "/filter", sampleRate);
    }

    // A tone: partials over a fundamental that glides exponentially and may wobble.
    struct Partial {
        double ratio = 1.0;
        double gain = 1.0;
        // Each partial keeps its own running phase in radians, advanced by the sample loop.
        double phase = 0.0;
    };
    std::vector<Partial> partials;
    double from = 0.0;
    double to = 0.0;
    double glide = length;
    double damping = 0.0;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
    double vibratoDelay = 0.0;
    std::uint32_t noise = 0;
    if (type == "tone") {
        from = Required(layer, path, "frequency", 10.0, 0.45 * sampleRate);
        to = Number(layer, path, "to", from, 10.0, 0.45 * sampleRate);
        // A glide shorter than the layer holds the end frequency for the rest; a longer one is cut
        // off before reaching it.
        glide = Number(layer, path, "glide", length, 0.001, 60.0);
        damping = Number(layer, path, "damping", 0.0, 0.0, 4.0);
        if (layer.contains("partials")) {
            const json& list = layer.at("partials");
            if (!list.is_array() || list.empty()) {
                throw Fault(path + "/partials", "expected a non-empty array of [ratio, gain]");
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string at = path + "/partials/" + std::to_string(i);
                if (!list[i].is_array() || list[i].size() != 2 || !list[i][0].is_number() ||
                    !list[i][1].is_number() || list[i][0].get<double>() <= 0.0) {
                    throw Fault(at, "expected [ratio, gain] with a positive ratio");
                }
                partials.push_back({list[i][0].get<double>(), list[i][1].get<double>()});
            }
        } else {
            // One partial with ratio 1 and gain 1, a plain sine at the fundamental.
            partials.push_back({});
        }
        if (layer.contains("vibrato")) {
            const json& vibrato = layer.at("vibrato");
            OnlyKeys(vibrato, path + "/vibrato", {"rate", "depth", "delay"});
            vibratoRate = Required(vibrato, path + "/vibrato", "rate", 0.1, 40.0);
            // Depth is in semitones: 12 swings the pitch an octave up and down.
            vibratoDepth = Required(vibrato, path + "/vibrato", "depth", 0.0, 12.0);
            vibratoDelay = Number(vibrato, path + "/vibrato", "delay", 0.0, 0.0, 60.0);
        }
    } else {
        // The upper limit is the largest 32-bit value, so the cast cannot overflow; a fraction is
        // dropped.
        noise = static_cast<std::uint32_t>(Number(layer, path, "seed", 1.0, 0.0, 4294967295.0));
    }

    const auto first = static_cast<std::size_t>(std::lround(start * sampleRate));
    const auto count = static_cast<std::size_t>(std::lround(length * sampleRate));
    // Makes up for the loss in tanh so that an input of 1 still gives 1. With drive 2 this is
    // 1.037, and an input of 0.5 comes out as 0.79.
    const double normal = drive > 0.0 ? 1.0 / std::tanh(drive) : 1.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double along = std::min(1.0, t / glide);
        double sample = 0.0;
        if (type == "tone") {
            // Equal times cover equal musical intervals: from 200 to 800 Hz, the halfway point is
            // 400 Hz, not 500.
            double frequency = from * std::pow(to / from, along);
            if (vibratoDepth > 0.0 && t > vibratoDelay) {
                // The wobble grows to full depth over 0.15 s after its delay, so the pitch does
                // not lurch when it sets in.
                const double fadeIn = std::min(1.0, (t - vibratoDelay) / 0.15);
                frequency *= std::pow(
                    2.0, fadeIn * vibratoDepth / 12.0 * std::sin(Tau * vibratoRate * (t - vibratoDelay)));
            }
            for (Partial& partial : partials) {
                const double hz = frequency * partial.ratio;
                // Partials near or above half the rate would fold back as false lower tones, so
                // they are muted. Their phase still advances, ready for a glide that brings them
                // back into range.
                if (hz < 0.45 * sampleRate) {
                    // Damping shortens the decay of higher partials: ratio 4 with damping 0.5
                    // scales the time constant by 0.5. It has no effect when decay is 0.
                    sample += partial.gain * envelope.At(t, length, std::pow(partial.ratio, -damping)) *
                              std::sin(partial.phase);
                }
                // Adding up phase step by step keeps the wave continuous while the frequency
                // changes; computing it from t times the current frequency would make it jump.
                partial.phase = std::fmod(partial.phase + Tau * hz / sampleRate, Tau);
            }
        } else {
            // A fixed linear congruential sequence per seed.
            noise = noise * 1664525u + 1013904223u;
            // Takes the upper 24 bits, since the low bits of such a sequence repeat soon, and maps
            // them from 0..16777215 to the range from -1 up to just under 1.
            sample = envelope.At(t, length) *
                     (static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0);
        }
        // The cutoff shares the layer's glide position. Noise has no "glide" key, so there it
        // sweeps over the whole layer length.
        sample = filter.Step(sample, filter.from * std::pow(filter.to / filter.from, along));
        if (drive > 0.0) {
            sample = std::tanh(drive * sample) * normal;
        }
        // Gain comes after drive, so it changes a layer's loudness in the mix without changing its
        // distortion.
        out[first + i] += gain * sample;
    }
}

// `peakDb` is handed back for WriteWav; the samples returned are not yet scaled to it.
std::vector<double> RenderClip(const json& clip, const std::string& path, int sampleRate, double& peakDb) {
    OnlyKeys(clip, path, {"name", "comment", "length", "peak", "layers"});
    const double length = Required(clip, path, "length", 0.01, 10.0);
    peakDb = Number(clip, path, "peak", -1.0, -40.0, -0.1);
    std::vector<double> out(static_cast<std::size_t>(std::lround(length * sampleRate)), 0.0);
    if (!clip.contains("layers") || !clip.at("layers").is_array() || clip.at("layers").empty()) {
        throw Fault(path + "/layers", "expected a non-empty array");
    }
    const json& layers = clip.at("layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        RenderLayer(layers[i], path + "/layers/" + std::to_string(i), out, sampleRate);
    }
    // A short fade into the end, so a clip never stops on a click.
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(0.004 * sampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        // Walks backwards from the last sample, which is multiplied by 0. At 44100 Hz the fade
        // covers 176 samples.
        out[out.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
    return out;
}

// Scaled so the loudest sample sits at `peakDb` below full scale.
bool WriteWav(const std::filesystem::path& path, const std::vector<double>& samples, int sampleRate,
              double peakDb) {
    double peak = 0.0;
    for (double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    // A silent clip gets scale 0 rather than a division by zero. At the default -1 dB the loudest
    // sample is written as 29204 in magnitude.
    const double scale = peak > 0.0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0, 1.0) * 32767.0));
    }
    std::ofstream file(path, std::ios::binary);
    // Bytes go out in the machine's own order while WAV is little-endian, so the header and
    // samples rely on a little-endian host.
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    file.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + bytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(bytes);
    file.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    // A file that could not be opened leaves the stream failed through every write, so this one
    // test reports it.
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sounds RECIPES OUT_DIR\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::filesystem::path folder = argv[2];
    try {
        std::ifstream in(source);
        if (!in) {
            throw Fault("", "cannot be read");
        }
        const json recipes = json::parse(in, nullptr, true, false);
        OnlyKeys(recipes, "", {"comment", "sampleRate", "clips"});
        const int sampleRate = static_cast<int>(Number(recipes, "", "sampleRate", 44100.0, 8000.0, 192000.0));
        if (!recipes.contains("clips") || !recipes.at("clips").is_array()) {
            throw Fault("/clips", "expected an array");
        }
        // Every clip is rendered before any file is written, so a fault leaves the folder as it was.
        struct Rendered {
            std::filesystem::path file;
            std::vector<double> samples;
            double peakDb = 0.0;
        };
        std::vector<Rendered> rendered;
        const json& clips = recipes.at("clips");
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const std::string path = "/clips/" + std::to_string(i);
            if (!clips[i].is_object() || !clips[i].contains("name") || !clips[i].at("name").is_string() ||
                clips[i].at("name").get<std::string>().empty()) {
                throw Fault(path + "/name", "expected the clip's name");
            }
            const std::string name = clips[i].at("name").get<std::string>();
            // Keeps each file directly inside the output folder and leaves ".wav" as its only
            // extension.
            if (name.find_first_of("/\\.") != std::string::npos) {
                throw Fault(path + "/name", "a clip name is a plain file name without '/', '\\' or '.'");
            }
            const auto file = folder / (name + ".wav");
            // Two clips of one name would write the same file, the later replacing the earlier.
            if (std::any_of(rendered.begin(), rendered.end(),
                            [&file](const Rendered& r) { return r.file == file; })) {
                throw Fault(path + "/name", "a second clip named \"" + name + "\"");
            }
            Rendered clip{file, {}, 0.0};
            clip.samples = RenderClip(clips[i], path, sampleRate, clip.peakDb);
            rendered.push_back(std::move(clip));
        }
        std::error_code error;
        // A failure here is not reported by itself; it shows when the first clip cannot be
        // written.
        std::filesystem::create_directories(folder, error);
        for (const Rendered& clip : rendered) {
            if (!WriteWav(clip.file, clip.samples, sampleRate, clip.peakDb)) {
                std::fprintf(stderr, "make_sounds: cannot write %s\n", clip.file.string().c_str());
                return 1;
            }
        }
        // Runs only after every write has succeeded. With an empty "clips" array nothing counts as
        // rendered, so every ".wav" directly in the folder is up for removal.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".wav" &&
                std::none_of(rendered.begin(), rendered.end(),
                             [&entry](const Rendered& clip) { return clip.file == entry.path(); })) {
                std::filesystem::remove(entry.path(), error);
            }
        }
    } catch (const Fault& fault) {
        std::fprintf(stderr, "make_sounds: %s%s\n", source.c_str(), fault.what());
        return 1;
    } catch (const std::exception& fault) {
        // JSON syntax errors arrive here with the library's own text, so a separator is added.
        std::fprintf(stderr, "make_sounds: %s: %s\n", source.c_str(), fault.what());
        return 1;
    }
    return 0;
}
