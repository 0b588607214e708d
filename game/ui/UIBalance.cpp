/*
 * Writes the formatted balance at start and again on each balance event, staying subscribed only
 * between enable and disable.
 */
#include "game/ui/UIBalance.h"

#include "game/profile/User.h"
#include "game/ui/ToUiFormat.h"

namespace game {

void UIBalance::OnEnable() {
    _onBalanceUpdated = User::OnBalanceUpdated.Subscribe(this, [this] { Refresh(); });
}

void UIBalance::OnStart() {
    Refresh();
}

void UIBalance::OnDisable() {
    _onBalanceUpdated.Reset();
}

void UIBalance::Refresh() {
    if (engine::Label* label = _balanceLabel.Get()) {
        label->SetText(ToUiFormat(User::Balance()));
    }
}

}  // namespace game
