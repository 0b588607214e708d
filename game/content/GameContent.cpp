/*
 * Answers lookups by name or nation with front-to-back scans, so the cost grows with the record
 * count and the first of two equal keys wins.
 */
#include "game/content/GameContent.h"

namespace game {

namespace {
template <typename T>
const T* FindByName(const std::vector<std::unique_ptr<T>>& records, std::string_view name) {
    for (const auto& record : records) {
        if (record->name == name) {
            return record.get();
        }
    }
    return nullptr;
}
}  // namespace

const Unit* GameContent::FindUnit(std::string_view name) const {
    return FindByName(_units, name);
}

const UnitModel* GameContent::FindModel(std::string_view name) const {
    return FindByName(_models, name);
}

const ProjectileTemplate* GameContent::FindProjectile(std::string_view name) const {
    return FindByName(_projectiles, name);
}

const Nation* GameContent::FindNation(NationType nationType) const {
    for (const auto& nation : _nations) {
        if (nation.NationType == nationType) {
            // Points into the vector itself, unlike the name lookups, so adding to _nations
            // afterwards could leave it dangling.
            return &nation;
        }
    }
    return nullptr;
}

}  // namespace game
