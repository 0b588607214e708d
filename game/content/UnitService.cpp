/*
 * Answers catalogue lookups by scanning one list of shared kinds and comparing by address or by
 * name. The starting units are stored as names and resolved on each call.
 */
#include "game/content/UnitService.h"

#include "game/content/Unit.h"

namespace game {

const Unit* UnitService::GetUnitUpgrade(const Unit* unit) const {
    for (const Unit* candidate : _data.units) {
        if (candidate == unit) {
            // A last stage gives nullptr here, the same answer as a kind outside the catalogue.
            return candidate->nextStage;
        }
    }
    return nullptr;
}

const Unit* UnitService::GetStartedUnit(AttackType attackType) const {
    switch (attackType) {
        case AttackType::Range:
            return GetUnitByName(_startedRangeUnitName);
        case AttackType::Melee:
            return GetUnitByName(_startedMeleeUnitName);
        default:
            return nullptr;
    }
}

const Unit* UnitService::GetUnitByName(std::string_view name) const {
    for (const Unit* candidate : _data.units) {
        if (candidate != nullptr && candidate->name == name) {
            return candidate;
        }
    }
    return nullptr;
}

}  // namespace game
