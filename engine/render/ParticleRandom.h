#pragma once
// The random numbers of one particle system: the very sequence engine::Random gives for the same
// seed, worked out as it is drawn, so a restart costs the few draws an effect makes instead of the
// generator's whole state of 624 words.

#include <array>
#include <cstdint>

namespace engine {

class ParticleRandom {
public:
    ParticleRandom();

    void SetSeed(std::uint32_t seed);
    // As Random::Next, Random::Value and Random::Range(float, float) with the same seed.
    std::uint32_t Next();
    float Value();
    float Range(float min, float max);

private:
    static constexpr int StateSize = 624;
    static constexpr int Shift = 397;

    // Works out the seeded words up to and including `index`.
    void SeedThrough(int index);
    // A whole round of new words at once, after the first.
    void Twist();

    std::array<std::uint32_t, StateSize> _state;
    int _seeded = 0;          // seeded words worked out, from the first
    int _next = 0;            // the word the next draw takes
    bool _firstRound = true;  // the words from `_next` on are still the seeded ones
};

}  // namespace engine
