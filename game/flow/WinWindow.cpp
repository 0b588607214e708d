/*
 * Stores the battle result and passes the extra coins on once, emptying the callback before it
 * runs.
 */
#include "game/flow/WinWindow.h"

namespace game {

void WinWindow::Show(bool won, float reward, std::function<void(float)> onLeave) {
    _won = won;
    _reward = reward;
    _onLeave = std::move(onLeave);
}

void WinWindow::Leave(float extra) {
    auto onLeave = std::move(_onLeave);
    _onLeave = nullptr;
    if (onLeave) {
        onLeave(extra);
    }
}

}  // namespace game
