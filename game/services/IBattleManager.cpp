/*
 * Defines the static battle events, one set for all battle managers.
 */
#include "game/services/IBattleManager.h"

namespace game {

engine::Event<> IBattleManager::OnBattleStart;
engine::Event<> IBattleManager::OnBattleEnd;
engine::Event<> IBattleManager::UnitCountChanged;

}  // namespace game
