#pragma once
// The random numbers of one particle system: the very sequence engine::Random gives for the same
// seed, worked out as it is drawn, so a restart costs the few draws an effect makes instead of the
// generator's whole state of 624 words.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine {

class ParticleRandom {
public:
    ParticleRandom();

    void SetSeed(std::uint32_t seed);
    // Works out the words of the next `count` draws in one pass rather than one draw at a time; the
    // draws stay the same.
    void Prepare(int count);
    // As Random::Next, Random::Value and Random::Range(float, float) with the same seed.
    std::uint32_t Next() {
        if (_next == _made) {
            MakeMore(1);
        }
        return Temper(_state[static_cast<std::size_t>(_next++)]);
    }
    float Value() {
        // As Random::ToUnit: dividing by the largest draw puts both 0 and 1 in reach.
        return static_cast<float>(static_cast<double>(Next()) /
                                  static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
    }
    float Range(float min, float max) {
        // Rounded and kept inside the range as Random::Range does.
        const float value = min + (max - min) * Value();
        if (min <= max) {
            return value < min ? min : (value > max ? max : value);
        }
        return value < max ? max : (value > min ? min : value);
    }

private:
    static constexpr int StateSize = 624;
    static constexpr int Shift = 397;

    static std::uint32_t Temper(std::uint32_t z) {
        z ^= z >> 11;
        z ^= (z << 7) & 0x9d2c5680u;
        z ^= (z << 15) & 0xefc60000u;
        z ^= z >> 18;
        return z;
    }

    // At least `count` more words for draws, fewer only at the end of a round; at the end of one,
    // the whole next round.
    void MakeMore(int count);
    // Works out the seeded words up to and including `index`.
    void SeedThrough(int index);
    // A whole round of new words at once, after the first.
    void Twist();

    std::array<std::uint32_t, StateSize> _state;
    int _seeded = 0;  // seeded words worked out, from the first
    // Words of this round made so far, from the first: the first round makes its words in place as
    // they are drawn (each from seeded words and words already made), every later round all at once.
    int _made = 0;
    int _next = 0;  // the word the next draw takes
};

}  // namespace engine
