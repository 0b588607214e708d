#pragma once
// The base of the controls a tap can press (buttons, text fields): interactable and pressed state.

#include "engine/core/Component.h"

namespace engine {

class EventSystem;
class RectTransform;

class Selectable : public Component {
public:
    // A control that is not interactable still catches taps in its rect, but does not react to them.
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, active and enabled, and no canvas group above forbids it.
    bool CanReact() const;

    // True while a press that began on this control is held over it; for drawing the pressed look.
    bool IsPressed() const { return _pressed; }

    RectTransform& GetRectTransform() const;

protected:
    Selectable() = default;
    void OnCreate() override;
    void OnDisable() override;

    // A press and a release on this same control.
    virtual void OnPointerClick() {}
    // The press began on this control (the event system calls it before anything else of the tap).
    virtual void OnPointerDown() {}

private:
    friend class EventSystem;

    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine
