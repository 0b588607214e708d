#pragma once
// Where a UI element sits inside its parent's rect: anchors, pivot, anchored position and size delta.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;

// Lives next to the object's Transform. The Transform's local scale scales the element about its pivot
// (the show/hide tweens use it); the Transform's position is not used for UI placement, and rotations
// are drawn but do not turn the hit rect.
//
// Layout, for a parent rect P (canvas units):
//   anchor box  = P.min + P.size * anchorMin .. P.min + P.size * anchorMax
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box min + anchor box size * pivot + anchoredPosition
//   rect        = pivot point - size * pivot, of that size
// A canvas's own rect is always the whole canvas; an element with no canvas above it lays out inside a
// full-screen canvas of the current screen.
class RectTransform final : public Component {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform& Ensure(GameObject& object);
    // The object's RectTransform or none, without searching its components.
    static RectTransform* Of(const GameObject& object);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 anchor) { _anchorMin = anchor; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 anchor) { _anchorMax = anchor; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot) { _pivot = pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 position) { _anchoredPosition = position; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 size) { _sizeDelta = size; }
    // Sets the size delta so that the rect gets this size with the current anchors.
    void SetSize(glm::vec2 size);

    // Canvas units, before any scale: the layout rect.
    UIRect Rect() const;
    // Canvas units, with the local scales of this element and its parents applied: where it is drawn.
    UIRect CanvasRect() const;
    // Screen pixels, origin bottom-left: where it is drawn and tapped.
    UIRect ScreenRect() const;

    // The screen point as a point of this element's layout space (the space Rect() is in).
    glm::vec2 ScreenToLayoutPoint(glm::vec2 screenPoint) const;
    // The anchored position that puts this element's pivot over the screen point, with its current
    // parent, anchors and scales. Markers over the battlefield use it with the camera's screen point.
    glm::vec2 AnchoredPositionForScreenPoint(glm::vec2 screenPoint) const;
    // The same for a world point seen through the camera (its pixels scaled to the screen's when
    // they differ). A point behind the camera comes out mirrored, as the camera maps it.
    glm::vec2 AnchoredPositionForWorldPoint(const Camera& camera, glm::vec3 worldPoint) const;

    // Maps an element's layout space onto the canvas: canvas = offset + scale * layout.
    struct Mapping {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        glm::vec2 Apply(glm::vec2 point) const { return offset + scale * point; }
    };
    // Where an element lies, worked out from where its parent lies, so that a walk down a tree (a
    // tap's ray cast) places each element once instead of climbing to the canvas for each; the very
    // figures Rect() and CanvasRect() give.
    struct Placement {
        UIRect rect;  // Rect()
        Mapping mapping;
        UIRect CanvasRect() const;
    };
    // Under the placement of the nearest RectTransform above, or with none above.
    Placement PlaceIn(const Placement* parent) const;
    // This element's placement, climbing to its canvas.
    Placement Placed() const;
    // The scale factor of every element at or under `at`: its root canvas's.
    static float ScaleFactorAt(const Transform& at);

    // The nearest RectTransform above this one, or nullptr.
    RectTransform* ParentRect() const;
    // The root canvas of this element's tree (the topmost one), or nullptr.
    Canvas* RootCanvas() const;
    float ScaleFactor() const;

    // Drawing order among the siblings: later ones draw on top and take taps first.
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

protected:
    void OnAttach() override;

private:
    Mapping CanvasMapping() const;
    UIRect ParentLayoutRect() const;
    // The rect of an element with no RectTransform above: a full-screen canvas.
    UIRect ScreenCanvasRect() const;
    glm::vec2 PivotPoint(const UIRect& parentRect) const;
    UIRect RectIn(const UIRect& parentRect) const;
    Mapping MappingIn(const Mapping& outer, const UIRect& parentRect) const;
    bool IsCanvas() const;

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
