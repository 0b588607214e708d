#include "engine/core/Random.h"

#include <limits>

namespace engine {

void Random::SetSeed(std::uint32_t seed) {
    _seed = seed;
    _generator.seed(seed);
}

float Random::ToUnit(std::uint32_t draw) {
    // Dividing by the largest draw puts both 0 and 1 in reach.
    return static_cast<float>(static_cast<double>(draw) /
                              static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
}

float Random::Value() {
    return ToUnit(Next());
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    // Rounding may step just past an end; keep the result inside the range.
    if (min <= max) {
        return value < min ? min : (value > max ? max : value);
    }
    return value < max ? max : (value > min ? min : value);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely: draws from the top partial block are redrawn.
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t limit = range - (range % span);
    std::uint64_t draw = Next();
    while (draw >= limit) {
        draw = Next();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
