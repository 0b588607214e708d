#pragma once
// A turret part of a unit model that turns about the vertical axis to follow the unit's target.

#include "engine/core/Component.h"

namespace game {

class UnitTower : public engine::Component {
public:
    // Turning fraction per second of game time.
    static constexpr float TurnRate = 6.0f;

    // One turning step toward the target; nothing without one.
    void Rotate(const engine::GameObject* target);
};

}  // namespace game
