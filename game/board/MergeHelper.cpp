/*
 * Looks through the allies for two fighters that share the same unit data and have a next stage,
 * remembers them as a pair and marks both. Help finds and marks the pair, and Reset takes the
 * marks off again. Both go through Show, which swaps the model's material and refreshes the cell
 * beneath.
 */
#include "game/board/MergeHelper.h"

#include "engine/core/Container.h"
#include "engine/core/Transform.h"
#include "game/combat/BattleUnit.h"
#include "game/services/IBattleManager.h"
#include "game/units/AssetsManager.h"
#include "game/units/GameUnit.h"
#include "game/units/ILocationProvider.h"

namespace game {

void MergeHelper::OnInject(const engine::Container& container) {
    _battleManager = container.Resolve<IBattleManager>();
    _assetsManager = container.Resolve<AssetsManager>();
    _locationProvider = container.Resolve<ILocationProvider>();
}

void MergeHelper::Help() {
    IBattleManager* battleManager = _battleManager.Get();
    if (battleManager == nullptr) {
        return;
    }
    const auto& allies = battleManager->GetAlly();
    // Later pairs overwrite earlier ones: the pair shown is the last one found.
    for (size_t i = 0; i + 1 < allies.size(); ++i) {
        BattleUnit* a = allies[i].Get();
        if (a == nullptr || a->data == nullptr || a->data->nextStage == nullptr) {
            continue;
        }
        // The search starts after i, so a unit is never paired with itself. The break ends only
        // this inner loop: with allies X, X, Y, Y the outer loop goes on from (0, 1) to (2, 3),
        // and the second pair is shown.
        for (size_t j = i + 1; j < allies.size(); ++j) {
            if (BattleUnit* b = allies[j].Get(); b != nullptr && b->data == a->data) {
                _pair1 = a;
                _pair2 = b;
                break;
            }
        }
    }
    for (BattleUnit* unit : {_pair1.Get(), _pair2.Get()}) {
        if (unit != nullptr) {
            Show(*unit, true);
        }
    }
}

void MergeHelper::Reset() {
    BattleUnit* first = _pair1.Get();
    BattleUnit* second = _pair2.Get();
    if (first == nullptr || second == nullptr) {
        return;
    }
    Show(*first, false);
    Show(*second, false);
}

// Model and cell are handled separately, so a unit without a model still gets its cell refreshed.
void MergeHelper::Show(BattleUnit& unit, bool outlined) {
    if (GameUnit* model = unit.GetGameUnit(); model != nullptr && _assetsManager && unit.data != nullptr) {
        const char* name =
            unit.data->isMachine
                ? (outlined ? AssetsManager::MachinesOutlineAtlas : AssetsManager::MachinesAtlas)
                : (outlined ? AssetsManager::HumanoidOutlineAtlas : AssetsManager::HumanoidAtlas);
        model->UpdateMaterial(_assetsManager->GetMaterial(name));
    }
    if (ILocationProvider* grid = _locationProvider.Get()) {
        if (Sell* sell = grid->GetSellByNumber(unit.SellNumber())) {
            sell->Refresh(outlined);
        }
    }
}

}  // namespace game
