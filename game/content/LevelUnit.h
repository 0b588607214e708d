#pragma once
// One enemy of a level: the kind to place and the enemy cell it stands on.

namespace game {

struct Unit;

struct LevelUnit {
    const Unit* unit = nullptr;
    int sellNumber = 0;  // enemy cell 0..14
};

}  // namespace game
