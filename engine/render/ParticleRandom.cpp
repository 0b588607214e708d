#include "engine/render/ParticleRandom.h"

#include <algorithm>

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

}  // namespace

ParticleRandom::ParticleRandom() {
    SetSeed(Random::DefaultSeed);
}

void ParticleRandom::SetSeed(std::uint32_t seed) {
    _state[0] = seed;
    _seeded = 1;
    _made = 0;
    _next = 0;
}

void ParticleRandom::Prepare(int count) {
    const int ready = _made - _next;
    if (ready < count && _made < StateSize) {
        MakeMore(count - ready);
    }
}

void ParticleRandom::SeedThrough(int index) {
    if (_seeded > index) {
        return;
    }
    // Kept in locals: the stores into the state would otherwise make the compiler reload them.
    auto next = static_cast<std::uint32_t>(_seeded);
    const auto end = static_cast<std::uint32_t>(index) + 1u;
    std::uint32_t* word = _state.data() + next;
    std::uint32_t previous = word[-1];
    // Each word needs the one before, so only the loop's own upkeep can be saved: four words a
    // turn, stored through a pointer.
    for (; next + 4u <= end; next += 4u, word += 4) {
        previous = Multiplier * (previous ^ (previous >> 30)) + next;
        word[0] = previous;
        previous = Multiplier * (previous ^ (previous >> 30)) + (next + 1u);
        word[1] = previous;
        previous = Multiplier * (previous ^ (previous >> 30)) + (next + 2u);
        word[2] = previous;
        previous = Multiplier * (previous ^ (previous >> 30)) + (next + 3u);
        word[3] = previous;
    }
    for (; next < end; ++next, ++word) {
        previous = Multiplier * (previous ^ (previous >> 30)) + next;
        *word = previous;
    }
    _seeded = static_cast<int>(next);
}

void ParticleRandom::MakeMore(int count) {
    if (_made == StateSize) {
        Twist();
        return;
    }
    // The first round, made in place in order as a whole round is: word k comes from the seeded
    // words k and k + 1 and from word k + 397, seeded while that lies inside the state and made
    // already (k - 227) once it lies past the end.
    constexpr int Split = StateSize - Shift;
    const int end = std::min(_made + std::max(count, 1), StateSize);
    SeedThrough(std::min(end - 1 + Shift, StateSize - 1));
    int k = _made;
    for (const int stop = std::min(end, Split); k < stop; ++k) {
        const auto at = static_cast<std::size_t>(k);
        _state[at] = Mix(_state[at], _state[at + 1], _state[at + Shift]);
    }
    for (const int stop = std::min(end, StateSize - 1); k < stop; ++k) {
        const auto at = static_cast<std::size_t>(k);
        _state[at] = Mix(_state[at], _state[at + 1], _state[at - Split]);
    }
    if (k < end) {  // the last word wraps round to the first, already made
        const auto at = static_cast<std::size_t>(k);
        _state[at] = Mix(_state[at], _state[0], _state[at - Split]);
        ++k;
    }
    _made = k;
}

void ParticleRandom::Twist() {
    constexpr int Split = StateSize - Shift;
    for (int k = 0; k < StateSize; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const auto following = static_cast<std::size_t>((k + 1) % StateSize);
        const auto far = static_cast<std::size_t>(k < Split ? k + Shift : k - Split);
        _state[at] = Mix(_state[at], _state[following], _state[far]);
    }
    _made = StateSize;
    _next = 0;
}

}  // namespace engine
