#pragma once
// The game's global tuning: the drone settings, when its tutorial and upgrade show, when grids expand.

namespace game {

struct Unit;

struct GameConfig {
    float bayraktarReloadTime = 0.0f;
    float bayraktarAUEDamage = 0.0f;  // kept for the designers; the strike damage is per level
    float bayraktarSpeed = 0.0f;
    float bayraktaraueDamageDistance = 0.0f;
    float bayraktarRocketStepSize = 0.0f;
    int lvlToBayraktarTutor = 0;      // one-based level number
    int bayraktarUpgradeLvlShow = 0;  // zero-based level index
    int deltaShowMatchesUpgrade = 0;
    const Unit* expandGridUnitMelee = nullptr;
    const Unit* expandGridUnitRange = nullptr;
};

}  // namespace game
