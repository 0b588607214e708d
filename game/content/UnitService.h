#pragma once
// The scene's unit catalogue over the content's unit list; every lookup is a scan in content order.
// A scene component bound as the scene's IUnitService; its lookups need no running scene.

#include <string>

#include "engine/core/Component.h"
#include "game/content/IUnitService.h"
#include "game/content/UnitsData.h"

namespace game {

class UnitService : public engine::Component, public IUnitService {
public:
    static constexpr const char* BayraktarName = "TU-222";

    UnitService() = default;
    explicit UnitService(UnitsData data) : _data(std::move(data)) {}

    void SetData(UnitsData data) { _data = std::move(data); }
    void SetStartedMeleeUnitName(std::string name) { _startedMeleeUnitName = std::move(name); }
    void SetStartedRangeUnitName(std::string name) { _startedRangeUnitName = std::move(name); }

    const Unit* GetUnitUpgrade(const Unit* unit) const override;
    const Unit* GetStartedUnit(AttackType attackType) const override;
    const Unit* GetUnitByName(std::string_view name) const override;
    const std::vector<const Unit*>& GetAvailableUnits() const override { return _data.units; }
    const Unit* GetBayraktarUpgrade() const override { return GetUnitByName(BayraktarName); }

private:
    UnitsData _data;
    std::string _startedMeleeUnitName = "VRAPTOR";
    std::string _startedRangeUnitName = "BLACKHAWK";
};

}  // namespace game
