#include "engine/ui/ScrollCue.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

bool ScrollCue::MoreBelow() const {
    const ScrollRect* scroll = _scroll.Get();
    if (scroll == nullptr || scroll->Content() == nullptr || scroll->Viewport() == nullptr ||
        !scroll->Content()->GetGameObject().ActiveInHierarchy()) {
        return false;
    }
    // Half a unit of slack, so content that ends exactly at the edge shows no cue.
    return scroll->Content()->CanvasRect().y < scroll->Viewport()->CanvasRect().y - 0.5f;
}

void ScrollCue::OnLateUpdate() {
    const bool shown = MoreBelow();
    for (Graphic* graphic : GetGameObject().GetComponents<Graphic>()) {
        graphic->SetEnabled(shown);
    }
}

}  // namespace engine
