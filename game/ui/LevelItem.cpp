/*
 * Shows one of three state objects for a level, chosen by two flags.
 */
#include "game/ui/LevelItem.h"

namespace game {

void LevelItem::SetStates(engine::GameObject* activeState, engine::GameObject* inactiveState,
                          engine::GameObject* currentState) {
    _activeState = activeState;
    _inactiveState = inactiveState;
    _currentState = currentState;
}

// The current flag outranks the active one: (true, true) shows the current object alone, (false,
// false) the inactive one.
void LevelItem::Refresh(bool isActive, bool isCurrent) {
    if (_activeState) {
        _activeState->SetActive(isActive && !isCurrent);
    }
    if (_inactiveState) {
        _inactiveState->SetActive(!isActive && !isCurrent);
    }
    if (_currentState) {
        _currentState->SetActive(isCurrent);
    }
}

}  // namespace game
