#include "engine/ui/HorizontalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* HorizontalLayout::RectOf(std::size_t index) {
    Slot& slot = _slots[index];
    RectTransform* rect = slot.rect.Get();
    if (rect == nullptr) {
        rect = slot.child->GetGameObject().GetComponent<RectTransform>();
        slot.rect = rect;
    }
    return rect;
}

void HorizontalLayout::Arrange() {
    // Two walks over the children instead of a gathered row; the slots only change with the
    // children, so a frame allocates nothing.
    const std::vector<Transform*>& children = GetTransform().Children();
    bool same = children.size() == _slots.size();
    for (std::size_t i = 0; same && i < children.size(); ++i) {
        same = _slots[i].child == children[i];
    }
    if (!same) {
        _slots.resize(children.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (_slots[i].child != children[i]) {
                _slots[i] = {children[i], nullptr};
            }
        }
    }
    auto inRow = [this, &children](std::size_t index) -> RectTransform* {
        if (!children[index]->GetGameObject().ActiveSelf()) {
            return nullptr;
        }
        return RectOf(index);
    };
    float width = 0.0f;
    int count = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (RectTransform* rect = inRow(i)) {
            width += rect->SizeDelta().x;
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    width += _spacing * static_cast<float>(count - 1);
    float x = -width * 0.5f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* rect = inRow(i);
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
