#pragma once
// A grid of cells (the player's or the enemy's): cell queries, the drag highlight, expansion.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/render/SpriteRenderer.h"
#include "game/units/ILocationProvider.h"

namespace game {

class Sell;

class GridController : public engine::Component, public ILocationProvider {
public:
    // The cells in their fixed order; ordinary cells carry their index as number.
    void SetSells(std::vector<Sell*> sells);
    std::vector<Sell*> Sells() const;
    // Calls `visit` with every live cell in that order, without copying the list (every frame's
    // camera fit walks them).
    template <class Visit>
    void ForEachSell(Visit&& visit) const {
        for (const auto& ref : _sells) {
            if (Sell* sell = ref.Get()) {
                visit(*sell);
            }
        }
    }
    // The grid's floor pictures, switched off when the battle starts, on either side's grid.
    void SetVisuals(std::vector<engine::SpriteRenderer*> visuals);

    glm::vec3 GetNearSellPosition(glm::vec3 position, MergedUnit* mergedUnit) override;
    Sell* GetFreeSell() const override;
    Sell* GetSellByNumber(int number) const override;
    Sell* GetNearSell(glm::vec3 position) const override;
    void ClearLastLocationState() override;
    BattleUnit* GetUnitSell(int index) const override;
    glm::vec3 GetSellPositionByIndex(int index) const override { return GetSellPosition(index); }
    void Expand(glm::vec3 scaleValue, glm::vec3 newPos) override;
    void ClearDeletingSell() override;
    void ResetAllStates() override;

    glm::vec3 GetSellPosition(int index) const;
    // Switches every floor visual off (it does not toggle).
    void ToggleVisual();
    Sell* LastSell() const { return _lastNearSell.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Sell* At(int index) const;

    std::vector<engine::Ref<Sell>> _sells;
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    engine::Ref<Sell> _lastNearSell;
    engine::Subscription _battleStart;
};

}  // namespace game
