#include "game/combat/RangeUnit.h"

#include "game/board/ILocationProvider.h"
#include "game/combat/GameUnit.h"
#include "game/combat/StatusBar.h"

namespace game {

void RangeUnit::InitAdditionalData() {
    _attackDelay = data->attackSpeed;
    _arrowTemplate = data->arrowTemplate;
    if (StatusBar* bar = _healthBar.Get()) {
        bar->Setup(*this);
    }
    _shoot.Reset();
    // The shot itself is fired by the fighting behaviour on the model's shoot signal.
    if (GameUnit* model = _gameUnit.Get()) {
        _shoot = model->OnShoot.Subscribe(this, [] {});
    }
}

void RangeUnit::SelectTarget() {
    const int n = SellNumber();
    ILocationProvider* opposing = _enemiesProvider.Get();
    BattleUnit* found = nullptr;
    if (opposing != nullptr && n >= 0) {
        if (IsEnemy) {
            for (int index = n; index >= 0 && found == nullptr; index -= 5) {
                BattleUnit* unit = opposing->GetUnitSell(index);
                found = unit != nullptr && unit->IsAllive() ? unit : nullptr;
            }
        } else {
            for (int index = n; index <= 14 && found == nullptr; index += 5) {
                BattleUnit* unit = opposing->GetUnitSell(index);
                found = unit != nullptr && unit->IsAllive() ? unit : nullptr;
            }
        }
    }
    if (found != nullptr) {
        _currentTarget = found;
        SubscribeToDeath();
        return;
    }
    BattleUnit::SelectTarget();
}

void RangeUnit::Attack() {
    if (_currentTarget == nullptr) {
        SelectTarget();
    }
}

}  // namespace game
