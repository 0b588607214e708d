#include "engine/ui/AspectPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void AspectPlacement::SetWide(glm::vec2 anchor, glm::vec2 position) {
    _hasWide = true;
    _wideAnchor = anchor;
    _widePosition = position;
}

void AspectPlacement::Apply() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    if (!_captured) {
        _captured = true;
        _tallAnchorMin = rect->AnchorMin();
        _tallAnchorMax = rect->AnchorMax();
        _tallPivot = rect->Pivot();
        _tallPosition = rect->AnchoredPosition();
    }
    const Canvas* canvas = rect->RootCanvas();
    const glm::vec2 size = canvas != nullptr ? canvas->Size() : Canvas::ReferenceResolution;
    const bool wide = size.x > size.y;
    if (wide == _wide) {
        return;
    }
    _wide = wide;
    if (_hiddenWhenWide) {
        for (Graphic* graphic : GetGameObject().GetComponents<Graphic>()) {
            graphic->SetEnabled(!wide);
        }
    }
    if (!_hasWide) {
        return;
    }
    rect->SetAnchors(wide ? _wideAnchor : _tallAnchorMin, wide ? _wideAnchor : _tallAnchorMax);
    rect->SetPivot(wide ? _wideAnchor : _tallPivot);
    rect->SetAnchoredPosition(wide ? _widePosition : _tallPosition);
}

}  // namespace engine
