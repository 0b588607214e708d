#pragma once
// The removal cell beside the player's grid: a unit dropped on it while it is shown is sold back.

#include "engine/core/Subscription.h"
#include "engine/math/Math.h"
#include "game/units/Sell.h"

namespace game {

class DeletingSell : public Sell {
public:
    // Where the cell sits (local to its grid) once the grids have been expanded.
    static constexpr glm::vec3 ExpandedLocalScale{0.10666663f, 0.07f, 0.48f};
    static constexpr glm::vec3 ExpandedLocalPosition{3.277778f, 7.307913f, -9.22f};

    DeletingSell() { number = -1; }

    // Tinted red when highlighted, white when plain; the sprite stays.
    void Refresh(bool state) override;
    glm::vec4 Color() const { return _color; }

protected:
    void OnStart() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 _color{1.0f};
    engine::Subscription _battleStart;
};

}  // namespace game
