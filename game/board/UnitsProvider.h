#pragma once
// Puts the player's units on the board: restore at scene start, the starting unit, purchases, gifts.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/content/AttackType.h"

namespace game {

class AssetsManager;
class IBattleManager;
class BattleUnit;
class GridController;
class ILocationProvider;
class IUnitService;
class ParticleManager;
class Sell;
struct LevelsData;
struct Unit;

class UnitsProvider : public engine::Component {
public:
    static engine::Event<> UnitBought;
    // The cell the starting unit of a first launch stands on.
    static constexpr int StartingSellNumber = 2;

    void SetTemplates(engine::Prefab melee, engine::Prefab range);
    // Kept as a plain pointer, so the data must outlive this component. Without it units can still
    // be bought, but their costs do not rise.
    void SetLevelsData(const LevelsData* levelsData) { _levelsData = levelsData; }
    void SetEnemyGrid(GridController* enemyGrid);

    // With isFree set, cost is ignored and indexToBuy may name a cell; -1 leaves the choice to the
    // location provider.
    void BuyUnit(AttackType attackType, float cost, bool isFree, int indexToBuy);
    void SetupFreeUnit(const Unit& unit);

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;

private:
    BattleUnit* Place(const Unit& kind, bool ranged, Sell& sell, bool isBuy);
    // Places the saved board; returns how many saved units could not be read or placed.
    int Restore();
    void SetupStartingUnit();

    engine::Prefab _meleeTemplate;
    engine::Prefab _rangeTemplate;
    const LevelsData* _levelsData = nullptr;
    // Handed to each placed fighter as its provider of enemies.
    engine::Ref<GridController> _enemyGrid;
    engine::Ref<ILocationProvider> _locationProvider;
    engine::Ref<IUnitService> _unitService;
    engine::Ref<IBattleManager> _battleManager;
    engine::Ref<AssetsManager> _assetsManager;
    engine::Ref<ParticleManager> _particleManager;
};

}  // namespace game
