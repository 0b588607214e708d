#pragma once
// Lays its active children out in a row in sibling order, each at its own width, centred in the rect.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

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
    // A child and its rect, found when the children last changed.
    struct Slot {
        Transform* child = nullptr;
        Ref<RectTransform> rect;
    };
    // The rect of child `index`, looked up again only when it is new or its rect went away.
    RectTransform* RectOf(std::size_t index);

    float _spacing = 0.0f;
    std::vector<Slot> _slots;
};

}  // namespace engine
