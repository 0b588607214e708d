#include "engine/ui/HorizontalLayout.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayout::Arrange() {
    std::vector<RectTransform*> row;
    float width = 0.0f;
    for (Transform* child : GetTransform().Children()) {
        RectTransform* rect = child->GetGameObject().GetComponent<RectTransform>();
        if (rect == nullptr || !child->GetGameObject().ActiveSelf()) {
            continue;
        }
        width += rect->SizeDelta().x;
        row.push_back(rect);
    }
    if (row.empty()) {
        return;
    }
    width += _spacing * static_cast<float>(row.size() - 1);
    float x = -width * 0.5f;
    for (RectTransform* rect : row) {
        const float own = rect->SizeDelta().x;
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({x + own * 0.5f, 0.0f});
        x += own + _spacing;
    }
}

}  // namespace engine
