/*
 * Combines the canvas groups on an object and its ancestors by walking up the parents on each
 * query, with nothing cached. Alphas multiply, while the two flags are joined with "and", so a
 * single refusing group decides for everything below it. Where no enabled group is found, the
 * answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = alpha >= 0.0f ? Clamp01(alpha) : 0.0f;  // NaN reads as fully transparent
}

namespace {

template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        for (const CanvasGroup* group : at->GetGameObject().GetComponents<CanvasGroup>()) {
            if (group->IsEnabled()) {
                visit(*group);
            }
        }
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1.0f;
    // Nested fades compound: groups at 0.5 and 0.4 give 0.2.
    ForEachGroup(object, [&alpha](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&blocks](const CanvasGroup& group) { blocks = blocks && group.BlocksRaycasts(); });
    return blocks;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&interactable](const CanvasGroup& group) {
        interactable = interactable && group.Interactable();
    });
    return interactable;
}

}  // namespace engine
