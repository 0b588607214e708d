/*
 * Answers whether a control may react right now, and clears its pressed flag whenever it is
 * disabled or made non-interactable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        // Without this, a control switched off in mid-press would go on reporting IsPressed().
        _pressed = false;
    }
}

bool Selectable::CanReact() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

RectTransform& Selectable::GetRectTransform() const {
    return RectTransform::Ensure(GetGameObject());
}

void Selectable::OnCreate() {
    RectTransform::Ensure(GetGameObject());
}

void Selectable::OnDisable() {
    _pressed = false;
}

}  // namespace engine
