#pragma once
// Draws its object's meshes once more over the canvases of a sorting order up to Order(): what the
// player holds stays in sight over the buttons of the screen it is moved across.

#include "engine/core/Component.h"

namespace engine {

class InFrontOfCanvas final : public Component {
public:
    // Canvases of this order and below are drawn under the object; the ones above stay over it.
    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }

protected:
    // An enabled one is listed for FramePass::Plan, which then need not search the scene.
    void OnEnable() override;
    void OnDisable() override;

private:
    int _order = 0;
};

}  // namespace engine
