#pragma once
// How a unit kind fights: picks the starting unit bought and the collection column it is listed in.

namespace game {

enum class AttackType { None = 0, Melee = 1, Range = 2 };

}  // namespace game
