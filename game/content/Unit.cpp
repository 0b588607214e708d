/*
 * Walks a merge line forward from this kind and compares addresses. A null target matches no
 * stage, so it gives true.
 */
#include "game/content/Unit.h"

namespace game {

bool Unit::IsUpwardUnit(const Unit* targetUnit) const {
    for (const Unit* stage = this; stage != nullptr; stage = stage->nextStage) {
        if (stage == targetUnit) {
            return false;
        }
    }
    return true;
}

}  // namespace game
