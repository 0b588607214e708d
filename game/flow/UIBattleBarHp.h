#pragma once
// The armies' health bar shown during the battle.

#include "engine/core/Component.h"

namespace game {

class BattleUnit;

class UIBattleBarHp : public engine::Component {
public:
    virtual void Init(float allyHp, float enemyHp);
    virtual void Refresh(BattleUnit* battleUnit, float damage);
    float AllyHp() const { return _allyHp; }
    float EnemyHp() const { return _enemyHp; }

private:
    float _allyHp = 0.0f;
    float _enemyHp = 0.0f;
};

}  // namespace game
