#pragma once
// The coin balance label of the lobby and the battle: follows every write of the balance.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Label.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UiKit;

class UIBalance : public engine::Component {
public:
    // Builds the balance at the kit's UIBalance rect of the HUD `hud`, on a plate with its coin, and the
    // layer over the HUD that coins coming in fly across to it as a "+N".
    static UIBalance* Build(const UiKit& kit, engine::Transform& hud);

    void SetBalanceLabel(engine::Label* label) { _balanceLabel = label; }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Refresh();

    engine::Ref<engine::Label> _balanceLabel;
    engine::Subscription _onBalanceUpdated;
};

}  // namespace game
