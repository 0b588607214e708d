#pragma once
// Lays its active children out in a row in sibling order, each at its own width, centred in the rect.

#include "engine/core/Component.h"

namespace engine {

class HorizontalLayout final : public Component {
public:
    // Canvas units between two children.
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }

    // Places the children now; runs again after every frame's updates, so children added or shown
    // during a frame stand in the row when it is drawn.
    void Arrange();

protected:
    void OnLateUpdate() override { Arrange(); }

private:
    float _spacing = 0.0f;
};

}  // namespace engine
