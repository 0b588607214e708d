#pragma once
// A fighter that stays in its cell, turns to its target and fires projectiles.

#include "game/combat/BattleUnit.h"

namespace game {

struct ProjectileTemplate;

class RangeUnit : public BattleUnit {
public:
    float AttackDelay() const { return _attackDelay; }
    const ProjectileTemplate* ArrowTemplate() const { return _arrowTemplate; }

protected:
    void InitAdditionalData() override;
    // Its own lane of the opposing grid first, then the nearest fighter.
    void SelectTarget() override;
    void Attack() override;

private:
    const ProjectileTemplate* _arrowTemplate = nullptr;
    float _attackDelay = 0.0f;
    float _nextAttack = 0.0f;
    int _launchIndex = 0;
    engine::Subscription _shoot;
};

}  // namespace game
