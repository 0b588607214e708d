/*
 * Switches a rect between the placement it came with, used for tall shapes, and the one given to
 * SetWide, and shows or hides the object's graphics by shape. Apply does all the writing, and only
 * when the shape differs from the last one applied, so a SetWide made later takes effect at the
 * next change of shape.
 */
#include "engine/ui/AspectPlacement.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void AspectPlacement::SetWide(glm::vec2 anchor, glm::vec2 position, std::optional<glm::vec2> size) {
    _hasWide = true;
    _wideAnchor = anchor;
    _widePosition = position;
    _wideSize = size;
}

void AspectPlacement::Apply() {
    RectTransform* rect = RectTransform::Of(GetGameObject());
    if (rect == nullptr) {
        return;
    }
    const glm::ivec2 screen = GetEngine().ScreenSize();
    // Every canvas has the screen's shape, so with one still above and the same screen the wide
    // flag stands as it was set last time.
    if (const Canvas* seen = _canvas.Get();
        _captured && seen != nullptr && screen == _screen && GetTransform().IsChildOf(seen->GetTransform())) {
        return;
    }
    // Taken once, before anything below writes to the rect, so the tall values are never
    // overwritten with wide ones.
    if (!_captured) {
        _captured = true;
        _tallAnchorMin = rect->AnchorMin();
        _tallAnchorMax = rect->AnchorMax();
        _tallPivot = rect->Pivot();
        _tallPosition = rect->AnchoredPosition();
        _tallSize = rect->SizeDelta();
    }
    Canvas* canvas = rect->RootCanvas();
    _canvas = canvas;
    _screen = screen;
    const glm::vec2 size = canvas != nullptr ? canvas->Size() : Canvas::ReferenceResolution;
    const bool wide = IsWideShape(size);
    if (_applied && wide == _wide) {
        return;
    }
    _applied = true;
    _wide = wide;
    if (_hiddenWhenWide || _hiddenWhenTall) {
        for (Graphic* graphic : GetGameObject().GetComponents<Graphic>()) {
            graphic->SetEnabled(wide ? !_hiddenWhenWide : !_hiddenWhenTall);
        }
    }
    if (!_hasWide) {
        return;
    }
    // The wide placement uses one point as both anchors and as pivot, so the rect does not stretch
    // with its parent.
    rect->SetAnchors(wide ? _wideAnchor : _tallAnchorMin, wide ? _wideAnchor : _tallAnchorMax);
    rect->SetPivot(wide ? _wideAnchor : _tallPivot);
    rect->SetAnchoredPosition(wide ? _widePosition : _tallPosition);
    // Without a wide size, sizeDelta is left alone in both shapes.
    if (_wideSize.has_value()) {
        rect->SetSizeDelta(wide ? *_wideSize : _tallSize);
    }
}

}  // namespace engine
