#include "engine/ui/HorizontalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayout::Arrange() {
    // Two walks over the children instead of a gathered row: this runs every frame and keeps no
    // memory of its own; each child's rect is found without a search of its components.
    auto inRow = [](Transform* child) -> RectTransform* {
        if (!child->GetGameObject().ActiveSelf()) {
            return nullptr;
        }
        return RectTransform::Of(child->GetGameObject());
    };
    float width = 0.0f;
    int count = 0;
    for (Transform* child : GetTransform().Children()) {
        if (RectTransform* rect = inRow(child)) {
            width += rect->SizeDelta().x;
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    width += _spacing * static_cast<float>(count - 1);
    float x = -width * 0.5f;
    for (Transform* child : GetTransform().Children()) {
        RectTransform* rect = inRow(child);
        if (rect == nullptr) {
            continue;
        }
        const float own = rect->SizeDelta().x;
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({x + own * 0.5f, 0.0f});
        x += own + _spacing;
    }
}

}  // namespace engine
