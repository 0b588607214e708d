#pragma once
// Every level in play order; the profile's level index points into it.

#include <vector>

#include "game/content/Level.h"

namespace game {

struct LevelsData {
    std::vector<Level> levels;
};

}  // namespace game
