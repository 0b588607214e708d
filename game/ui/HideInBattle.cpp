#include "game/ui/HideInBattle.h"

#include "engine/core/GameObject.h"
#include "game/flow/BattleManager.h"

namespace game {

void HideInBattle::OnEnable() {
    _onBattleStart =
        BattleManager::OnBattleStart.Subscribe(this, [this] { GetGameObject().SetActive(false); });
}

void HideInBattle::OnDisable() {
    _onBattleStart.Reset();
}

}  // namespace game
