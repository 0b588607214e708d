/*
 * Moves a content rect behind a viewport by wheel and by drag. Both ways write a new anchored
 * position first and then call Clamp, which reads the position back as a 0..1 share and writes it
 * again, pulling any overshoot to the nearest edge. A drag runs BeginDrag, Drag, EndDrag; Drag
 * does nothing unless BeginDrag found a content.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Content and viewport are compared in layout space (before scales): a window's open tween scales
// both alike and does not move the scroll position.

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) {
        return viewport;
    }
    return GetComponent<RectTransform>();
}

void ScrollRect::OnCreate() {
    RectTransform::Ensure(GetGameObject());
}

// Drops a drag in progress, so later Drag calls are ignored until a new BeginDrag.
void ScrollRect::OnDisable() {
    _dragging = false;
}

void ScrollRect::OnUpdate() {
    const Input& input = GetEngine().GetInput();
    const glm::vec2 notches = input.ScrollDelta();
    RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    // The wheel is ignored during a drag because Drag places the content from its starting point
    // and would overwrite the step.
    if (notches == glm::vec2(0.0f) || _dragging || content == nullptr || viewport == nullptr ||
        !viewport->ScreenRect().Contains(input.Position())) {
        return;
    }
    // Turning the wheel up brings the content's top into view: the content moves down.
    glm::vec2 anchored = content->AnchoredPosition();
    if (_vertical) {
        anchored.y -= notches.y * WheelStep;
    }
    if (_horizontal) {
        anchored.x -= notches.x * WheelStep;
    }
    content->SetAnchoredPosition(anchored);
    Clamp();
}

float ScrollRect::Normalized(int axis) const {
    const RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) {
        return axis == 1 ? 1.0f : 0.0f;
    }
    const UIRect c = content->Rect();
    const UIRect v = viewport->Rect();
    const float range = c.Size()[axis] - v.Size()[axis];
    if (range <= 0.0f) {
        return axis == 1 ? 1.0f : 0.0f;
    }
    // With content 1000 high, a viewport 400 high and the content's bottom 150 below the
    // viewport's, range is 600 and the result 150 / 600 = 0.25.
    return Clamp01((v.Min()[axis] - c.Min()[axis]) / range);
}

void ScrollRect::SetNormalized(int axis, float position) {
    RectTransform* content = Content();
    const RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) {
        return;
    }
    // The comparison is false for NaN, so NaN becomes 0 and never reaches the content's position.
    position = position >= 0.0f ? Clamp01(position) : 0.0f;
    const UIRect c = content->Rect();
    const UIRect v = viewport->Rect();
    const float range = c.Size()[axis] - v.Size()[axis];
    float wantedMin;
    if (range <= 0.0f) {
        // Nothing to scroll: top-aligned vertically, left-aligned horizontally.
        wantedMin = axis == 1 ? v.Max()[axis] - c.Size()[axis] : v.Min()[axis];
    } else {
        wantedMin = v.Min()[axis] - position * range;
    }
    glm::vec2 anchored = content->AnchoredPosition();
    // Shifts by the gap between wanted and current edge, so the anchored position's own origin
    // doesn't matter. At position 0.5 with range 600 the wanted edge is 300 before the viewport's;
    // if it is now 150 before, the shift is -150.
    anchored[axis] += wantedMin - c.Min()[axis];
    content->SetAnchoredPosition(anchored);
}

float ScrollRect::VerticalNormalizedPosition() const {
    return Normalized(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalized(1, position);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    return Normalized(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetNormalized(0, position);
}

void ScrollRect::BeginDrag(glm::vec2 screenPoint) {
    const RectTransform* content = Content();
    if (content == nullptr) {
        return;
    }
    _dragging = true;
    const RectTransform* parent = content->ParentRect();
    // The pointer is kept in the parent's layout units, and Drag must convert the same way for the
    // difference to be meaningful.
    _dragStartPointer =
        parent != nullptr ? parent->ScreenToLayoutPoint(screenPoint) : screenPoint / content->ScaleFactor();
    _dragStartContent = content->AnchoredPosition();
}

void ScrollRect::Drag(glm::vec2 screenPoint) {
    RectTransform* content = Content();
    if (!_dragging || content == nullptr) {
        return;
    }
    const RectTransform* parent = content->ParentRect();
    const glm::vec2 pointer =
        parent != nullptr ? parent->ScreenToLayoutPoint(screenPoint) : screenPoint / content->ScaleFactor();
    const glm::vec2 delta = pointer - _dragStartPointer;
    glm::vec2 anchored = content->AnchoredPosition();
    if (_horizontal) {
        anchored.x = _dragStartContent.x + delta.x;
    }
    if (_vertical) {
        // Measured from the drag's start, not the last call, so clamping doesn't build up error:
        // after overshooting an edge, the content stays put until the pointer comes back.
        anchored.y = _dragStartContent.y + delta.y;
    }
    content->SetAnchoredPosition(anchored);
    Clamp();
}

void ScrollRect::EndDrag() {
    _dragging = false;
}

void ScrollRect::Clamp() {
    if (_vertical) {
        SetNormalized(1, Normalized(1));
    }
    if (_horizontal) {
        SetNormalized(0, Normalized(0));
    }
}

}  // namespace engine
