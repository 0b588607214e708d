#pragma once
// The coin balance label of the lobby and the battle: follows every write of the balance.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Label.h"

namespace game {

class UIBalance : public engine::Component {
public:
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
