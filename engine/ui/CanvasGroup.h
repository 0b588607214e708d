#pragma once
// Fades and gates a whole UI subtree: its alpha multiplies every graphic below, and it can stop the
// subtree from taking taps or from being interactable.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    // When false, nothing in the subtree is hit by taps: taps fall through to what lies below.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    // When false, the controls of the subtree still catch taps but do not react.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Products along the object and its parents; enabled groups only.
    static float AlphaOf(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _blocksRaycasts = true;
    bool _interactable = true;
};

}  // namespace engine
