/*
 * Keeps both armies' remaining health, starting from Init's totals and subtracting each hit from
 * the side the unit belongs to.
 */
#include "game/flow/UIBattleBarHp.h"

#include "game/combat/BattleUnit.h"

namespace game {

void UIBattleBarHp::Init(float allyHp, float enemyHp) {
    _allyHp = allyHp;
    _enemyHp = enemyHp;
}

void UIBattleBarHp::Refresh(BattleUnit* battleUnit, float damage) {
    if (battleUnit == nullptr) {
        return;
    }
    (battleUnit->IsEnemy ? _enemyHp : _allyHp) -= damage;
}

}  // namespace game
