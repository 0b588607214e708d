#include "game/combat/MeleeUnit.h"

#include "game/combat/GameUnit.h"
#include "game/combat/StatusBar.h"

namespace game {

void MeleeUnit::InitAdditionalData() {
    _attackDelay = data->attackSpeed;
    _minAttackDistance = data->attackRange;
    if (StatusBar* bar = _healthBar.Get()) {
        bar->Setup(*this);
    }
    _shoot.Reset();
    // The blow itself lands with the fighting behaviour; the hook is the model's shoot signal.
    if (GameUnit* model = _gameUnit.Get()) {
        _shoot = model->OnShoot.Subscribe(this, [] {});
    }
}

void MeleeUnit::Attack() {
    if (_currentTarget == nullptr) {
        SelectTarget();
    }
}

}  // namespace game
