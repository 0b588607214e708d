#pragma once
// What a grid answers: nearest and free cells, cells by number and index, expansion, highlights.

#include "engine/math/Math.h"

namespace game {

class Sell;
class MergedUnit;
class BattleUnit;

class ILocationProvider {
public:
    virtual ~ILocationProvider() = default;
    // Nearest cell to the point; highlights it for the dragged unit and returns its world position.
    virtual glm::vec3 GetNearSellPosition(glm::vec3 position, MergedUnit* mergedUnit) = 0;
    // First ordinary cell without an occupant, or none.
    virtual Sell* GetFreeSell() const = 0;
    virtual Sell* GetSellByNumber(int number) const = 0;
    // Nearest cell, the removal cell included; lower index on ties.
    virtual Sell* GetNearSell(glm::vec3 position) const = 0;
    virtual void ClearLastLocationState() = 0;
    virtual BattleUnit* GetUnitSell(int index) const = 0;
    virtual glm::vec3 GetSellPositionByIndex(int index) const = 0;
    virtual void Expand(glm::vec3 scaleValue, glm::vec3 newPos) = 0;
    virtual void ClearDeletingSell() = 0;
    virtual void ResetAllStates() = 0;
};

}  // namespace game
