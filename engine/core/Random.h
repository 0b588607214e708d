#pragma once
// The one seeded generator behind all game randomness; same seed, same sequence on every machine.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static constexpr std::uint32_t DefaultSeed = 5489u;

    explicit Random(std::uint32_t seed = DefaultSeed) : _generator(seed), _seed(seed) {}

    void SetSeed(std::uint32_t seed);
    std::uint32_t Seed() const { return _seed; }

    // In [0, 1], both ends included.
    float Value();
    // In [min, max], both ends included.
    float Range(float min, float max);
    // In [min, max): the maximum is never drawn; yields min when max <= min.
    int Range(int min, int max);
    // Maps a raw draw onto [0, 1]: the smallest draw gives 0, the largest 1.
    static float ToUnit(std::uint32_t draw);
    // The raw 32-bit draw the ranges are built on.
    std::uint32_t Next() { return static_cast<std::uint32_t>(_generator()); }

private:
    std::mt19937 _generator;
    std::uint32_t _seed;
};

}  // namespace engine
