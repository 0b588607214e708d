/*
 * Listens for the battle start while enabled, and then switches off the game object it sits on.
 */
#include "game/ui/HideInBattle.h"

#include "engine/core/GameObject.h"
#include "game/services/IBattleManager.h"

namespace game {

void HideInBattle::OnEnable() {
    _onBattleStart =
        IBattleManager::OnBattleStart.Subscribe(this, [this] { GetGameObject().SetActive(false); });
}

void HideInBattle::OnDisable() {
    _onBattleStart.Reset();
}

}  // namespace game
