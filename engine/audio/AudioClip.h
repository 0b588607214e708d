#pragma once
// A named sound: its length in seconds and either mono samples at a sample rate or a recipe that
// renders them. Clips are shared, read-only data; sources and backends hold them by shared pointer.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioRecipe.h"

namespace engine {

class AudioClip {
public:
    static constexpr int DefaultSampleRate = 44100;

    // A silent clip of that length (tests, placeholders).
    AudioClip(std::string name, float lengthSeconds);
    // Length = sample count / rate. Samples are -1 to 1; a rate below 1 counts as the default.
    static AudioClip FromSamples(std::string name, std::vector<float> samples, int sampleRate);
    static AudioClip FromRecipe(std::string name, float lengthSeconds, const AudioRecipe& recipe,
                                int sampleRate = DefaultSampleRate);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    const std::optional<AudioRecipe>& Recipe() const { return _recipe; }

    // The clip's mono samples at SampleRate(): the stored ones, or the recipe rendered (silence for a
    // clip that has neither). The same clip always renders the same samples.
    std::vector<float> Render() const;

private:
    std::string _name;
    float _length = 0.0f;
    int _sampleRate = DefaultSampleRate;
    std::vector<float> _samples;
    std::optional<AudioRecipe> _recipe;
};

}  // namespace engine
