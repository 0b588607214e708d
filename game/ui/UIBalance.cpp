/*
 * Builds the coin balance display and keeps its text equal to the profile's balance. OnStart fills
 * in the first value, and the subscription made in OnEnable refreshes it on each later update
 * until OnDisable drops it.
 */
#include "game/ui/UIBalance.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/UiKit.h"
#include "game/ui/CoinFlyer.h"
#include "game/ui/ToUiFormat.h"

namespace game {

UIBalance* UIBalance::Build(const UiKit& kit, engine::Transform& hud) {
    engine::GameObject* balance = kit.Placed("UIBalance", hud);
    kit.Panel(*balance, kit.Colors().plate, false);
    engine::Label* label = kit.TextIn("BalanceLabel", balance->GetTransform(), "", 60.0f);
    kit.AsMoney(*label);
    auto* ui = balance->AddComponent<UIBalance>();
    ui->SetBalanceLabel(label);
    engine::GameObject* flyers = kit.Stretched("CoinFlyers", hud);
    // The callback captures the kit by copy, because it is stored and may run after Build's
    // reference is gone.
    balance->AddComponent<CoinFlyer>()->SetScene(balance->GetComponent<engine::RectTransform>(),
                                                 flyers->GetComponent<engine::RectTransform>(),
                                                 [kit](engine::Label& flying) { kit.AsMoney(flying); });
    return ui;
}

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
        // The text is shortened for large sums, so 1500 coins read 1.5K where the decimal mark is
        // a point.
        label->SetText(ToUiFormat(User::Balance()));
    }
}

}  // namespace game
