#pragma once
// A fighter that walks to its target and strikes it when in reach.

#include "game/combat/BattleUnit.h"

namespace game {

class MeleeUnit : public BattleUnit {
public:
    static constexpr float SpeedRotation = 2.0f;

    float AttackDelay() const { return _attackDelay; }
    float MinAttackDistance() const { return _minAttackDistance; }

protected:
    void InitAdditionalData() override;
    void Attack() override;

private:
    float _attackDelay = 0.0f;
    float _minAttackDistance = 0.0f;
    float _nextAttack = 0.0f;
    engine::Subscription _shoot;
};

}  // namespace game
