#include "game/board/UnitsProvider.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Container.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/board/GridController.h"
#include "game/combat/BattleUnit.h"
#include "game/content/IUnitService.h"
#include "game/content/LevelsData.h"
#include "game/profile/User.h"
#include "game/services/AudioManager.h"
#include "game/services/IBattleManager.h"
#include "game/units/AssetsManager.h"
#include "game/units/ParticleManager.h"

namespace game {

engine::Event<> UnitsProvider::UnitBought;

void UnitsProvider::SetTemplates(engine::Prefab melee, engine::Prefab range) {
    _meleeTemplate = std::move(melee);
    _rangeTemplate = std::move(range);
}

void UnitsProvider::SetEnemyGrid(GridController* enemyGrid) {
    _enemyGrid = enemyGrid;
}

void UnitsProvider::OnInject(const engine::Container& container) {
    _locationProvider = container.Resolve<ILocationProvider>();
    _unitService = container.Resolve<IUnitService>();
    _battleManager = container.Resolve<IBattleManager>();
    _assetsManager = container.Resolve<AssetsManager>();
    _particleManager = container.Resolve<ParticleManager>();
}

void UnitsProvider::OnStart() {
    User::Init();
    const int lost = Restore();
    SetupStartingUnit();
    // A save whose every unit was lost would leave a level nobody can start: the player begins again
    // from the starting unit, as on a first launch.
    IBattleManager* battleManager = _battleManager.Get();
    if (lost > 0 && battleManager != nullptr && battleManager->GetAlly().empty()) {
        engine::Log::Warning("UnitsProvider: no saved unit could be placed (" + std::to_string(lost) +
                             " lost); the starting unit is placed instead");
        BuyUnit(AttackType::Melee, 0.0f, true, StartingSellNumber);
    }
}

// Builds an allied fighter on the cell and enters it with the battle manager; the profile is left
// to the caller. Returns null when the template is unset or carries no BattleUnit, and in the
// second case the fresh object is destroyed so that it does not stay in the scene.
BattleUnit* UnitsProvider::Place(const Unit& kind, bool ranged, Sell& sell, bool isBuy) {
    const engine::Prefab& prefab = ranged ? _rangeTemplate : _meleeTemplate;
    if (!prefab) {
        engine::Log::Error("UnitsProvider: no fighter template for " + kind.name);
        return nullptr;
    }
    // Allies face the enemy: turned half a turn about the vertical.
    engine::GameObject* object =
        GetScene().Instantiate(prefab, sell.GetTransform().Position(), engine::Euler(0.0f, 180.0f, 0.0f));
    auto* unit = object->GetComponent<BattleUnit>();
    if (unit == nullptr) {
        engine::Log::Error("UnitsProvider: the fighter template " + prefab.name + " has no fighter");
        GetScene().Destroy(object);
        return nullptr;
    }
    unit->Create(kind, _locationProvider.Get(), _battleManager.Get(), false, _assetsManager.Get(),
                 _particleManager.Get(), _enemyGrid.Get(), isBuy);
    // Registered after Create, so the battle manager receives a unit that already has its data and
    // cell.
    if (IBattleManager* battleManager = _battleManager.Get()) {
        battleManager->AddAllyUnit(unit);
    }
    return unit;
}

void UnitsProvider::BuyUnit(AttackType attackType, float cost, bool isFree, int indexToBuy) {
    if (attackType != AttackType::Melee && attackType != AttackType::Range) {
        return;
    }
    // Zeroed before the balance check, so a free unit is not refused for lack of money.
    if (isFree) {
        cost = 0.0f;
    }
    if (User::Balance() < cost || !_locationProvider || !_unitService) {
        return;
    }
    // The index counts for free units alone: a paid call with index 5 still goes to whichever cell
    // GetFreeSell returns, and so does a free call with -1.
    Sell* sell = isFree && indexToBuy != -1 ? _locationProvider->GetSellByNumber(indexToBuy)
                                            : _locationProvider->GetFreeSell();
    // The starting cell may be taken by a damaged save; never stack two units on a cell.
    if (sell == nullptr || sell->GetMergedUnit() != nullptr) {
        return;
    }
    const Unit* kind = _unitService->GetStartedUnit(attackType);
    if (kind == nullptr) {
        return;
    }
    BattleUnit* unit = Place(*kind, attackType == AttackType::Range, *sell, true);
    if (unit == nullptr) {
        return;
    }
    User::Add(*unit);
    User::Save();
    // Paid once the fighter stands, so the early returns above cost the player nothing.
    User::SetBalance(User::Balance() - cost);
    // A paid purchase makes the next one of its attack type dearer: a stored cost of 100 with a
    // multiplier of 1.5 becomes 150. Without level data for the player's level the cost stays as
    // it was.
    if (cost != 0.0f) {
        const int levelIndex = User::GetLevel();
        const Level* level = _levelsData != nullptr && levelIndex >= 0 &&
                                     levelIndex < static_cast<int>(_levelsData->levels.size())
                                 ? &_levelsData->levels[static_cast<size_t>(levelIndex)]
                                 : nullptr;
        if (level != nullptr) {
            if (attackType == AttackType::Melee) {
                User::SetMeleeCost(User::MeleeCost() * level->meleeUnitCostMultiplier);
            } else {
                User::SetRangeCost(User::RangeCost() * level->rangeUnitCostMultiplier);
            }
        }
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Play(SoundType::Buy);
    }
    // Raised for free units bought through here too, the starting one included, but not for gifts
    // from SetupFreeUnit.
    UnitBought.Invoke();
}

void UnitsProvider::SetupFreeUnit(const Unit& unit) {
    Sell* sell = _locationProvider ? _locationProvider->GetFreeSell() : nullptr;
    if (sell == nullptr) {
        return;
    }
    if (BattleUnit* placed = Place(unit, unit.isRange, *sell, false)) {
        User::Add(*placed);
        User::Save();
    }
}

int UnitsProvider::Restore() {
    int lost = 0;
    const std::map<int, std::string> saved = User::Get(&lost);
    if (!_locationProvider || !_unitService) {
        return 0;
    }
    // A copy: entries that cannot be placed leave the profile's board while it is walked.
    for (const auto& [number, name] : saved) {
        Sell* sell = _locationProvider->GetSellByNumber(number);
        const Unit* kind = _unitService->GetUnitByName(name);
        if (sell == nullptr || number < 0 || kind == nullptr || sell->GetMergedUnit() != nullptr) {
            // Dropped from the board in memory too: a stale entry would keep a unit bought onto that
            // cell out of the save.
            engine::Log::Warning("UnitsProvider: saved unit " + name + " on cell " + std::to_string(number) +
                                 " cannot be placed and is dropped");
            User::Remove(number);
            ++lost;
            continue;
        }
        if (Place(*kind, kind->isRange, *sell, false) == nullptr) {
            User::Remove(number);
            ++lost;
        }
    }
    return lost;
}

void UnitsProvider::SetupStartingUnit() {
    // A true IsFirstSetup means the starting unit has already been dealt with, so the gift goes to
    // a level 0 profile whose flag is still unset.
    if (User::GetLevel() != 0 || User::IsFirstSetup()) {
        return;
    }
    // A flag that reads as not placed beside a restored board (a damaged "First") must not stack a
    // second unit on the starting cell; BuyUnit refuses a taken cell.
    BuyUnit(AttackType::Melee, 0.0f, true, StartingSellNumber);
    User::SetIsFirstSetup(true);
}

}  // namespace game
