#pragma once
// Offers a level's free unit; the callback runs when the player claims it.

#include <functional>

#include "engine/core/Component.h"

namespace game {

struct Unit;

class FreeUnitPopup : public engine::Component {
public:
    // Shows the offer and waits for the player.
    virtual void Show(const Unit& unit, std::function<void()> onClaim);
    bool IsShowing() const { return _onClaim != nullptr; }
    const Unit* OfferedUnit() const { return _unit; }
    // The player claims the unit: the callback runs once and the offer closes.
    void Claim();

private:
    const Unit* _unit = nullptr;
    std::function<void()> _onClaim;
};

}  // namespace game
