#pragma once
// Every unit kind of the game in content order, the drone upgrade unit included.

#include <vector>

namespace game {

struct Unit;

struct UnitsData {
    std::vector<const Unit*> units;
};

}  // namespace game
