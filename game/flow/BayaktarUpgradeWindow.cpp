/*
 * Holds the two callbacks of an open offer and, on Grant, stores the upgrade before running them.
 */
#include "game/flow/BayaktarUpgradeWindow.h"

#include "game/profile/User.h"

namespace game {

void BayaktarUpgradeWindow::Show(std::function<void()> onUpgraded, std::function<void()> onClosed) {
    _isShowing = true;
    _onUpgraded = std::move(onUpgraded);
    _onClosed = std::move(onClosed);
    User::ResetBayaktarUpgradeMatchesCount();
}

void BayaktarUpgradeWindow::Grant() {
    _isShowing = false;
    User::UpgradeBayraktar();
    // Moved out first, so a callback that calls Show again keeps its new callbacks.
    auto onUpgraded = std::move(_onUpgraded);
    auto onClosed = std::move(_onClosed);
    if (onUpgraded) {
        onUpgraded();
    }
    if (onClosed) {
        onClosed();
    }
}

}  // namespace game
