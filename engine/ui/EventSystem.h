#pragma once
// Routes the pointer to the UI: a press goes to the topmost raycast target under it, a click fires when
// press and release land on the same control, a drag past the threshold scrolls instead. While it is
// disabled no control takes taps or typed text. One per scene; the game switches it off and on.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/TextInput.h"

namespace engine {

class Engine;
class GameObject;
class Input;
class InputField;
class RectTransform;
class ScrollRect;
class Selectable;

class EventSystem final : public Component {
public:
    // The event system that takes input now: the one enabled last that is still active, or nullptr.
    static EventSystem* Current(Engine& engine);

    // Pixels the pointer must travel from its press before a drag starts (and the press stops
    // counting as a tap).
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // The object of the topmost raycast target at the screen point (pixels, origin bottom-left), or
    // nullptr. Raycast targets are active graphics with RaycastTarget on and active controls; later
    // canvases and later siblings come first, a child before its parent; a scroll view's viewport
    // clips its content; a canvas group that does not block raycasts lets its subtree be missed.
    GameObject* RaycastTopmost(glm::vec2 screenPoint) const;
    // The topmost active UI element with that name, for tests and bots that tap by name; tap the
    // centre of its ScreenRect().
    RectTransform* FindControl(std::string_view name) const;

    // The control a held press began on, while it can still click.
    Selectable* PressedControl() const { return _pressed.Get(); }
    InputField* Focused() const { return _focused.Get(); }
    // Moves the focus; the field that had it ends its edit.
    void SetFocus(InputField* field);

    // One frame of input; the UI input module calls it in the input phase.
    void Process(const Input& input, const std::vector<TextInput::Entry>& text);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Room for the canvases a ray cast walks, kept from tap to tap.
    mutable std::vector<class Canvas*> _canvases;

    void Press(glm::vec2 position);
    void Hold(glm::vec2 position);
    void Release(glm::vec2 position);
    void CancelPointer();
    Selectable* ControlAt(glm::vec2 position) const;
    static Selectable* ControlOf(GameObject* hit);

    float _dragThreshold = 10.0f;
    bool _pointerHeld = false;
    bool _dragging = false;
    glm::vec2 _pressPosition{0.0f};
    Ref<Selectable> _pressed;
    Ref<ScrollRect> _dragTarget;
    Ref<InputField> _focused;
};

}  // namespace engine
