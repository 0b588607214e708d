#pragma once
// The unit catalogue: finds unit kinds by name, the starting units, upgrades and the drone upgrade.

#include <string_view>
#include <vector>

#include "game/content/AttackType.h"

namespace game {

struct Unit;

class IUnitService {
public:
    virtual ~IUnitService() = default;

    virtual const Unit* GetUnitUpgrade(const Unit* unit) const = 0;
    virtual const Unit* GetStartedUnit(AttackType attackType) const = 0;
    virtual const Unit* GetUnitByName(std::string_view name) const = 0;
    // The catalogue itself, in content order.
    virtual const std::vector<const Unit*>& GetAvailableUnits() const = 0;
    virtual const Unit* GetBayraktarUpgrade() const = 0;
};

}  // namespace game
