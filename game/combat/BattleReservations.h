#pragma once
// What a level's armies will ask of the scene's shared players in battle (hits a second for the hit
// sound, effect copies playing at once), gathered in the lobby so those players are sized before the
// fight and the battle builds nothing.

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace game {

struct ParticleTemplate;

struct BattleReservations {
    float hitsPerSecond = 0.0f;
    // Copies of each effect that may play at once; fractions add up before they are rounded up.
    std::vector<std::pair<const ParticleTemplate*, float>> effects;

    void AddEffect(const ParticleTemplate* effect, float copies) {
        if (effect == nullptr) {
            return;
        }
        for (auto& [kind, count] : effects) {
            if (kind == effect) {
                count += copies;
                return;
            }
        }
        effects.emplace_back(effect, copies);
    }
    static std::size_t RoundUp(float copies) { return static_cast<std::size_t>(std::ceil(copies)); }
};

}  // namespace game
