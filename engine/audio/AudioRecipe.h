#pragma once
// A sound made by code instead of recorded samples: one waveform sweeping between two pitches under
// a linear fade-in and fade-out. The game's short effects (merge, buy, hit) are made this way.

namespace engine {

struct AudioRecipe {
    enum class Waveform { Sine, Square, Triangle, Saw, Noise };

    Waveform waveform = Waveform::Sine;
    float startFrequency = 440.0f;  // Hz at the start
    float endFrequency = 440.0f;    // Hz at the end, reached linearly
    float amplitude = 0.5f;         // peak, 0 to 1
    float attack = 0.01f;           // seconds of fade-in
    float release = 0.05f;          // seconds of fade-out before the end
};

}  // namespace engine
