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
    // The designer's fine knob on the enemy army: every enemy of the level fights with its kind's health
    // and damage times these (1 in files that leave them out). A level's strength moves by a whole unit
    // otherwise, which in a battle of three or four units is the step from won to lost.
    float enemyHealthScale = 1.0f;
    float enemyDamageScale = 1.0f;
};

}  // namespace game
