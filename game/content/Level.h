#pragma once
// One level: its enemy army, prices, reward, location and the one-off offers made at its start.

#include <string>
#include <vector>

#include "game/content/EnvironnementType.h"
#include "game/content/LevelUnit.h"

namespace game {

struct Unit;

struct Level {
    std::vector<LevelUnit> enemies;  // placed in this order
    float meleeUnitCostMultiplier = 1.0f;
    float rangeUnitCostMultiplier = 1.0f;
    float levelReward = 0.0f;
    std::string environnementImage;  // sprite name
    EnvironnementType environnementType = EnvironnementType::Default;
    bool needOverride = false;
    float overrideBalance = 0.0f;
    float overrideMeleeCost = 0.0f;
    float overrideRangeCost = 0.0f;
    float bayraktarDamage = 0.0f;
    bool dropFree = false;
    const Unit* freeUnit = nullptr;
};

}  // namespace game
