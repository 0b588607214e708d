#include "engine/render/ParticleRandom.h"

#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr std::uint32_t Multiplier = 1812433253u;
constexpr std::uint32_t Matrix = 0x9908b0dfu;
constexpr std::uint32_t UpperBit = 0x80000000u;
constexpr std::uint32_t LowerBits = 0x7fffffffu;

std::uint32_t Mix(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
    const std::uint32_t y = (upper & UpperBit) | (lower & LowerBits);
    return far ^ (y >> 1) ^ ((y & 1u) != 0u ? Matrix : 0u);
}

std::uint32_t Temper(std::uint32_t z) {
    z ^= z >> 11;
    z ^= (z << 7) & 0x9d2c5680u;
    z ^= (z << 15) & 0xefc60000u;
    z ^= z >> 18;
    return z;
}

}  // namespace

ParticleRandom::ParticleRandom() {
    SetSeed(Random::DefaultSeed);
}

void ParticleRandom::SetSeed(std::uint32_t seed) {
    _state[0] = seed;
    _seeded = 1;
    _next = 0;
    _firstRound = true;
}

void ParticleRandom::SeedThrough(int index) {
    if (_seeded > index) {
        return;
    }
    // Kept in locals: the stores into the state would otherwise make the compiler reload them.
    auto next = static_cast<std::uint32_t>(_seeded);
    const auto last = static_cast<std::uint32_t>(index);
    std::uint32_t previous = _state[next - 1];
    for (; next <= last; ++next) {
        previous = Multiplier * (previous ^ (previous >> 30)) + next;
        _state[next] = previous;
    }
    _seeded = static_cast<int>(next);
}

void ParticleRandom::Twist() {
    constexpr int Split = StateSize - Shift;
    for (int k = 0; k < StateSize; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const auto following = static_cast<std::size_t>((k + 1) % StateSize);
        const auto far = static_cast<std::size_t>(k < Split ? k + Shift : k - Split);
        _state[at] = Mix(_state[at], _state[following], _state[far]);
    }
    _next = 0;
}

std::uint32_t ParticleRandom::Next() {
    if (_firstRound) {
        // The new word k comes from the seeded words k, k + 1 and k + 397, or from new words
        // already made where those lie past the end; made in order, in place, as a whole round is.
        const int k = _next;
        constexpr int Split = StateSize - Shift;
        SeedThrough(k < Split ? k + Shift : StateSize - 1);
        const auto at = static_cast<std::size_t>(k);
        const auto following = static_cast<std::size_t>((k + 1) % StateSize);
        const auto far = static_cast<std::size_t>(k < Split ? k + Shift : k - Split);
        _state[at] = Mix(_state[at], _state[following], _state[far]);
        ++_next;
        if (_next == StateSize) {
            _firstRound = false;
        }
        return Temper(_state[at]);
    }
    if (_next == StateSize) {
        Twist();
    }
    return Temper(_state[static_cast<std::size_t>(_next++)]);
}

float ParticleRandom::Value() {
    return Random::ToUnit(Next());
}

float ParticleRandom::Range(float min, float max) {
    // Rounded and kept inside the range as Random::Range does.
    const float value = min + (max - min) * Value();
    if (min <= max) {
        return value < min ? min : (value > max ? max : value);
    }
    return value < max ? max : (value > min ? min : value);
}

}  // namespace engine
