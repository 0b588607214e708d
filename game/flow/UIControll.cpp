/*
 * Remembers the unit shown and runs the close callback at once.
 */
#include "game/flow/UIControll.h"

namespace game {

void UIControll::ShowNewUnitCallback(const Unit& unit, std::function<void()> onClose) {
    _lastShown = &unit;
    if (onClose) {
        onClose();
    }
}

}  // namespace game
