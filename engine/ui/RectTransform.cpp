/*
 * Turns anchors, pivot, position and size delta into rects in three spaces: layout units, canvas
 * units with the local scales applied, and screen pixels. Rect and CanvasMapping each climb to the
 * root canvas, CanvasRect joins the two, and ScreenRect multiplies by the canvas's scale factor.
 * The point conversions run the same path backwards. PlaceIn does one step of the climb from a
 * parent's result, for callers that walk down the tree. Results are not stored, so a changed
 * anchor or scale counts from the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// A canvas at the top of its tree fills the screen whatever its anchors say.
bool IsRootCanvas(const RectTransform& rect) {
    return rect.ParentRect() == nullptr && rect.GetComponent<Canvas>() != nullptr;
}

}  // namespace

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (auto* existing = Of(object)) {
        return *existing;
    }
    return *object.AddComponent<RectTransform>();
}

// Registers this component on the Transform so that Of can find it without a search.
void RectTransform::OnAttach() {
    Transform& transform = GetTransform();
    // The first one counts; one added after it was destroyed takes its place.
    if (transform._rect == nullptr || !transform._rect->IsAlive()) {
        transform._rect = this;
    }
    // Never cleared here: it tells Of whether a component search could find anything, so objects
    // that never had a rect skip it.
    transform._hadRect = true;
}

RectTransform* RectTransform::Of(const GameObject& object) {
    const Transform& transform = object.GetTransform();
    if (transform._rect != nullptr && transform._rect->IsAlive()) {
        return static_cast<RectTransform*>(transform._rect);
    }
    // The registered one was destroyed: another may still be there.
    return transform._hadRect ? object.GetComponent<RectTransform>() : nullptr;
}

// Ancestors without a RectTransform are passed over, so a plain object in between does not break
// the layout chain.
RectTransform* RectTransform::ParentRect() const {
    for (Transform* at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        if (auto* rect = Of(at->GetGameObject())) {
            return rect;
        }
    }
    return nullptr;
}

namespace {

// Does not stop at the first canvas: each one found higher up replaces it, so the topmost wins
// over nested ones. `from` itself is included.
Canvas* RootCanvasAt(const Transform& from) {
    Canvas* found = nullptr;
    for (const Transform* at = &from; at != nullptr; at = at->Parent()) {
        if (auto* canvas = at->GetGameObject().GetComponent<Canvas>()) {
            found = canvas;
        }
    }
    return found;
}

}  // namespace

Canvas* RectTransform::RootCanvas() const {
    return RootCanvasAt(GetTransform());
}

// With no canvas above, the factor is worked out as for a canvas that is not upright.
float RectTransform::ScaleFactorAt(const Transform& at) {
    const Canvas* canvas = RootCanvasAt(at);
    return Canvas::ScaleFactorFor(at.GetGameObject().GetEngine().ScreenSize(),
                                  canvas != nullptr && canvas->IsUpright());
}

float RectTransform::ScaleFactor() const {
    return ScaleFactorAt(GetTransform());
}

UIRect RectTransform::ScreenCanvasRect() const {
    const glm::vec2 size = Canvas::SizeFor(GetEngine().ScreenSize());
    return {0.0f, 0.0f, size.x, size.y};
}

UIRect RectTransform::ParentLayoutRect() const {
    if (const RectTransform* parent = ParentRect()) {
        return parent->Rect();
    }
    return ScreenCanvasRect();
}

bool RectTransform::IsCanvas() const {
    return GetComponent<Canvas>() != nullptr;
}

// In a parent rect of 1000 x 600 at the origin, with anchors and pivot at 0.5 and an anchored
// position of (10, 20), the anchor box is the point (500, 300) and the pivot lands at (510, 320).
glm::vec2 RectTransform::PivotPoint(const UIRect& parentRect) const {
    const glm::vec2 boxMin = parentRect.Min() + parentRect.Size() * _anchorMin;
    const glm::vec2 boxSize = parentRect.Size() * (_anchorMax - _anchorMin);
    return boxMin + boxSize * _pivot + _anchoredPosition;
}

// Example: parent 1000 x 600 at the origin, anchors (0, 0) to (1, 0), centre pivot, position (0,
// 75), size delta (0, 150). The size is 1000 x 150, the pivot point (500, 75) and the minimum (0,
// 0).
UIRect RectTransform::RectIn(const UIRect& parent) const {
    const glm::vec2 size = parent.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    const glm::vec2 min = PivotPoint(parent) - size * _pivot;
    return {min.x, min.y, size.x, size.y};
}

// Scales about the pivot, then applies the parent's mapping. With the pivot at 500, scale 0.5 and
// an identity parent, the offset is 250: layout point 400 lands at 450, so its distance from the
// pivot shrinks from 100 to 50.
RectTransform::Mapping RectTransform::MappingIn(const Mapping& outer, const UIRect& parentRect) const {
    const glm::vec2 pivot = PivotPoint(parentRect);
    const glm::vec2 scale(GetTransform().LocalScale());
    // layout point x lands at pivot + scale * (x - pivot) in the parent's layout space.
    return {outer.offset + outer.scale * (pivot - scale * pivot), outer.scale * scale};
}

UIRect RectTransform::Rect() const {
    if (IsRootCanvas(*this)) {
        const glm::vec2 size = GetGameObject().GetComponent<Canvas>()->Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    return RectIn(ParentLayoutRect());
}

RectTransform::Placement RectTransform::PlaceIn(const Placement* parent) const {
    // A root canvas ignores its own anchors and local scale. This has to agree with Rect and
    // CanvasMapping, so pass null only when no RectTransform lies above.
    if (parent == nullptr && IsCanvas()) {
        const glm::vec2 size = GetGameObject().GetComponent<Canvas>()->Size();
        return {{0.0f, 0.0f, size.x, size.y}, {}};
    }
    const UIRect parentRect = parent != nullptr ? parent->rect : ScreenCanvasRect();
    return {RectIn(parentRect), MappingIn(parent != nullptr ? parent->mapping : Mapping{}, parentRect)};
}

RectTransform::Placement RectTransform::Placed() const {
    if (const RectTransform* parent = ParentRect()) {
        const Placement above = parent->Placed();
        return PlaceIn(&above);
    }
    return PlaceIn(nullptr);
}

UIRect RectTransform::Placement::CanvasRect() const {
    return UIRect::FromCorners(mapping.Apply(rect.Min()), mapping.Apply(rect.Max()));
}

// Solves the size formula for the delta: to be 200 wide with anchors 0 to 1 in a parent 1000 wide,
// the delta becomes -800. It holds for the parent's present size; a stretched element still grows
// with its parent later.
void RectTransform::SetSize(glm::vec2 size) {
    const UIRect parent = ParentLayoutRect();
    _sizeDelta = size - parent.Size() * (_anchorMax - _anchorMin);
}

// Parents are resolved first, so nested scales multiply from the root canvas down to this element.
RectTransform::Mapping RectTransform::CanvasMapping() const {
    if (IsRootCanvas(*this)) {
        return {};
    }
    const RectTransform* parent = ParentRect();
    const Mapping outer = parent != nullptr ? parent->CanvasMapping() : Mapping{};
    return MappingIn(outer, ParentLayoutRect());
}

UIRect RectTransform::CanvasRect() const {
    const UIRect rect = Rect();
    const Mapping mapping = CanvasMapping();
    return UIRect::FromCorners(mapping.Apply(rect.Min()), mapping.Apply(rect.Max()));
}

UIRect RectTransform::ScreenRect() const {
    const UIRect rect = CanvasRect();
    const float factor = ScaleFactor();
    return {rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
}

namespace {

// The inverse of a mapping; a zero scale (an element tweened shut) keeps the point where it is.
glm::vec2 Unmap(glm::vec2 offset, glm::vec2 scale, glm::vec2 canvasPoint) {
    glm::vec2 result = canvasPoint;
    for (int axis = 0; axis < 2; ++axis) {
        if (scale[axis] != 0.0f) {
            // Undoes canvas = offset + scale * layout: offset 250, scale 0.5 and canvas point 450
            // give 400. Each axis is handled alone, so an element flattened on one still converts
            // on the other.
            result[axis] = (canvasPoint[axis] - offset[axis]) / scale[axis];
        }
    }
    return result;
}

}  // namespace

// Pixels are first divided by the scale factor to give canvas units, then taken back through the
// scales of this element and its parents.
glm::vec2 RectTransform::ScreenToLayoutPoint(glm::vec2 screenPoint) const {
    const Mapping mapping = CanvasMapping();
    return Unmap(mapping.offset, mapping.scale, screenPoint / ScaleFactor());
}

glm::vec2 RectTransform::AnchoredPositionForScreenPoint(glm::vec2 screenPoint) const {
    const RectTransform* parent = ParentRect();
    // The parent's mapping is used, not this element's own: the local scale works about the pivot
    // and so never moves it.
    const Mapping outer = parent != nullptr ? parent->CanvasMapping() : Mapping{};
    const glm::vec2 target = Unmap(outer.offset, outer.scale, screenPoint / ScaleFactor());
    // The pivot point without the anchored position is where an anchored position of zero puts it.
    const glm::vec2 base = PivotPoint(ParentLayoutRect()) - _anchoredPosition;
    // If the anchors put the pivot at x = 500 and the target is 620, the anchored position is 120.
    return target - base;
}

glm::vec2 RectTransform::AnchoredPositionForWorldPoint(const Camera& camera, glm::vec3 worldPoint) const {
    const glm::vec2 cameraPoint(camera.WorldToScreenPoint(worldPoint));
    const glm::vec2 cameraPixels(camera.PixelSize());
    glm::vec2 screenPixels(GetEngine().ScreenSize());
    // Without a usable screen size the camera's own is used, which makes the ratio below 1.
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f) {
        screenPixels = cameraPixels;
    }
    // With a camera 500 pixels wide and a screen of 1000, camera x = 100 becomes screen x = 200.
    return AnchoredPositionForScreenPoint(cameraPoint * screenPixels / cameraPixels);
}

// The Transform holds the sibling order and these methods pass straight through, so there is no
// second copy to keep in step.
int RectTransform::SiblingIndex() const {
    return GetTransform().SiblingIndex();
}

void RectTransform::SetSiblingIndex(int index) {
    GetTransform().SetSiblingIndex(index);
}

void RectTransform::SetAsFirstSibling() {
    GetTransform().SetAsFirstSibling();
}

void RectTransform::SetAsLastSibling() {
    GetTransform().SetAsLastSibling();
}

}  // namespace engine
