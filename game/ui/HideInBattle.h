#pragma once
// Takes a lobby-only control off screen when the battle starts, so it neither covers the battle HUD
// nor the result window; the next level's scene shows it again.

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace game {

class HideInBattle final : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _onBattleStart;
};

}  // namespace game
