#pragma once
// A scroll view: dragging inside the viewport, or turning the mouse wheel over it, moves the content,
// held inside the viewport's bounds.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class EventSystem;
class RectTransform;

class ScrollRect final : public Component {
public:
    // The rect that moves; a tab switch may hand the view another content.
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The visible window; the scroll view's own rect when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }

    // 1 shows the top of the content, 0 its bottom. Content no taller than the viewport reads 1 and
    // always sits with its top at the viewport's top. Set values are clamped to 0..1.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // 0 shows the left of the content, 1 its right.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);

    bool IsDragging() const { return _dragging; }
    // How far one notch of the wheel moves the content, in its layout units.
    static constexpr float WheelStep = 160.0f;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    friend class EventSystem;

    void BeginDrag(glm::vec2 screenPoint);
    void Drag(glm::vec2 screenPoint);
    void EndDrag();
    float Normalized(int axis) const;
    void SetNormalized(int axis, float position);
    // Keeps the content inside the viewport on the axes that scroll.
    void Clamp();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _vertical = true;
    bool _horizontal = false;
    bool _dragging = false;
    glm::vec2 _dragStartPointer{0.0f};
    glm::vec2 _dragStartContent{0.0f};
};

}  // namespace engine
