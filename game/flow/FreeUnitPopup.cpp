/*
 * Keeps one pending offer and clears its callback before running it, so claiming twice grants
 * nothing more.
 */
#include "game/flow/FreeUnitPopup.h"

namespace game {

void FreeUnitPopup::Show(const Unit& unit, std::function<void()> onClaim) {
    _unit = &unit;
    _onClaim = std::move(onClaim);
}

void FreeUnitPopup::Claim() {
    auto onClaim = std::move(_onClaim);
    _onClaim = nullptr;
    if (onClaim) {
        onClaim();
    }
}

}  // namespace game
