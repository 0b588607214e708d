/*
 * Answers cell queries by walking one ordered list, and remembers the cell a drag was last nearest
 * to so that its highlight can be taken back. References to cells and pictures can go empty, and
 * the walks skip those. An index means a place in the list, while a number is the cell's own
 * field; -1 marks the removal cell, which some lookups treat apart.
 */
#include "game/board/GridController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/combat/BattleUnit.h"
#include "game/services/IBattleManager.h"
#include "game/units/MergedUnit.h"
#include "game/units/Sell.h"

namespace game {

void GridController::SetSells(std::vector<Sell*> sells) {
    _sells.clear();
    for (Sell* sell : sells) {
        _sells.emplace_back(sell);
    }
}

// Empty references are left out, so positions in the result may differ from the indices At takes.
std::vector<Sell*> GridController::Sells() const {
    std::vector<Sell*> sells;
    for (const auto& sell : _sells) {
        if (sell) {
            sells.push_back(sell.Get());
        }
    }
    return sells;
}

void GridController::SetVisuals(std::vector<engine::SpriteRenderer*> visuals) {
    _spriteRenderers.clear();
    for (engine::SpriteRenderer* visual : visuals) {
        _spriteRenderers.emplace_back(visual);
    }
}

// An index out of range is logged and gives null; a cell that is gone gives null without a log
// entry, so callers check either way.
Sell* GridController::At(int index) const {
    if (index < 0 || index >= static_cast<int>(_sells.size())) {
        engine::Log::Error("GridController: cell index " + std::to_string(index) +
                           " is outside the grid of " + std::to_string(_sells.size()));
        return nullptr;
    }
    return _sells[static_cast<size_t>(index)].Get();
}

// Returns where the dragged unit would settle and moves the highlight along. Highlights change
// only when the nearest cell differs from a remembered one; with none remembered, the cell is just
// recorded. Without live cells the given position comes back unchanged.
glm::vec3 GridController::GetNearSellPosition(glm::vec3 position, MergedUnit* mergedUnit) {
    Sell* nearest = GetNearSell(position);
    if (nearest == nullptr) {
        return position;
    }
    Sell* last = _lastNearSell.Get();
    if (last != nullptr && last != nearest) {
        last->Refresh(false);
        _lastNearSell = nearest;
        MergedUnit* occupant = nearest->GetMergedUnit();
        // A merge needs the same data on both units and a next stage to grow into, so two units of
        // the last stage don't light up the cell.
        const bool canMerge = occupant != nullptr && mergedUnit != nullptr &&
                              occupant->data == mergedUnit->data && mergedUnit->data != nullptr &&
                              mergedUnit->data->nextStage != nullptr;
        if (occupant == nullptr || canMerge) {
            nearest->Refresh(true);
        }
    } else {
        _lastNearSell = nearest;
    }
    return nearest->GetTransform().Position();
}

// The lookups walk the cells in place: they run every frame and gather nothing.
Sell* GridController::GetFreeSell() const {
    for (const auto& ref : _sells) {
        Sell* sell = ref.Get();
        // The removal cell is passed over even when empty, so it is never offered as a free place.
        if (sell != nullptr && sell->GetMergedUnit() == nullptr && sell->number != -1) {
            return sell;
        }
    }
    return nullptr;
}

Sell* GridController::GetSellByNumber(int number) const {
    for (const auto& ref : _sells) {
        Sell* sell = ref.Get();
        if (sell != nullptr && sell->number == number) {
            return sell;
        }
    }
    return nullptr;
}

// The removal cell counts here too, which lets a drag reach it. On equal distances the earlier
// cell stays, and null means there is no live cell.
Sell* GridController::GetNearSell(glm::vec3 position) const {
    Sell* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& ref : _sells) {
        Sell* sell = ref.Get();
        if (sell == nullptr) {
            continue;
        }
        const float distance = engine::Distance(sell->GetTransform().Position(), position);
        if (best == nullptr || distance < bestDistance) {
            best = sell;
            bestDistance = distance;
        }
    }
    return best;
}

// Only the highlight goes; the cell stays remembered, so LastSell() still returns it.
void GridController::ClearLastLocationState() {
    if (Sell* last = _lastNearSell.Get()) {
        last->Refresh(false);
    }
}

// Null covers a bad index, a missing cell, an empty cell and a unit that is not a BattleUnit.
BattleUnit* GridController::GetUnitSell(int index) const {
    Sell* sell = At(index);
    return sell != nullptr ? dynamic_cast<BattleUnit*>(sell->GetMergedUnit()) : nullptr;
}

glm::vec3 GridController::GetSellPosition(int index) const {
    Sell* sell = At(index);
    return sell != nullptr ? sell->GetTransform().Position() : GetTransform().Position();
}

// The position is set in world space, but the scale is relative to the parent.
void GridController::Expand(glm::vec3 scaleValue, glm::vec3 newPos) {
    GetTransform().SetPosition(newPos);
    GetTransform().SetLocalScale(scaleValue);
}

void GridController::ClearDeletingSell() {
    for (const auto& ref : _sells) {
        Sell* sell = ref.Get();
        if (sell != nullptr && sell->number == -1) {
            sell->SetUnit(nullptr);
            sell->Refresh(false);
            return;
        }
    }
}

void GridController::ResetAllStates() {
    ForEachSell([](Sell& sell) { sell.Refresh(false); });
}

void GridController::OnEnable() {
    // The lobby hides the player's cells itself when it starts the battle; the enemy's cells have
    // no one else to hide them.
    _battleStart = IBattleManager::OnBattleStart.Subscribe(this, [this] { ToggleVisual(); });
}

void GridController::OnDisable() {
    _battleStart.Reset();
}

void GridController::ToggleVisual() {
    for (auto& visual : _spriteRenderers) {
        if (visual) {
            // Only the renderer is switched off, so the cells themselves still answer lookups
            // during the battle.
            visual->SetEnabled(false);
        }
    }
}

}  // namespace game
