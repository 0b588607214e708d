#pragma once
// The kinds of one-shot sound the game plays.

namespace game {

enum class SoundType { Merge = 0, Buy = 1, Uplift = 2, Damage = 3, Win = 4, Loose = 5 };

}  // namespace game
