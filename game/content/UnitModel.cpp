/*
 * Looks parts up by scanning in order, so the first of equal names wins.
 */
#include "game/content/UnitModel.h"

namespace game {

int UnitModel::FindPart(std::string_view partName) const {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].name == partName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace game
