/*
 * Finds what lies under the pointer and turns one frame's input into presses, drags, clicks and
 * typing. A press records the control and the scroll view it hit, holding may turn it into a drag,
 * and the release clicks only if no drag began and the same control is still on top. Hit testing
 * walks the canvases from the top one down, carrying placement and clip along. The pressed
 * control, drag target and focused field are kept as references, and are looked up again before
 * use because they can be destroyed between frames.
 */
#include "engine/ui/EventSystem.h"

#include <optional>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIInputModule.h"

namespace engine {

namespace {

// An enabled control is a target even when it cannot react, so its tap does not fall through to
// what lies below.
bool IsRaycastTarget(const GameObject& object) {
    bool target = false;
    object.ForEachComponent([&target](Component& component) {
        if (const auto* graphic = dynamic_cast<const Graphic*>(&component)) {
            target = target || (graphic->IsActiveAndEnabled() && graphic->RaycastTarget());
        }
        if (const auto* control = dynamic_cast<const Selectable*>(&component)) {
            target = target || control->IsActiveAndEnabled();
        }
    });
    return target;
}

std::optional<UIRect> Intersect(const std::optional<UIRect>& clip, const UIRect& rect) {
    if (!clip) {
        return rect;
    }
    const glm::vec2 lo = glm::max(clip->Min(), rect.Min());
    // Keeps the upper corner from passing below the lower one. A clip of 0..100 and a rect of
    // 150..200 give lo = hi = 150, an empty rect instead of a negative width.
    const glm::vec2 hi = glm::max(lo, glm::min(clip->Max(), rect.Max()));
    return UIRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// One tap's walk down a canvas: every element is placed once, from its parent's placement, instead
// of climbing to the canvas for each.
struct Walk {
    glm::vec2 point;
    float scaleFactor = 1.0f;
};

// Topmost first: children (last sibling first) before their parent. `above` is the placement of the
// nearest RectTransform above, none when there is none.
GameObject* Topmost(const Transform& at, const Walk& walk, std::optional<UIRect> clip,
                    const RectTransform::Placement* above) {
    GameObject& object = at.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    // One look at the components for both what the subtree lets through and what clips it. Both
    // kinds are final: their type is told without a dynamic cast, which every element would pay.
    bool blocks = true;
    const ScrollRect* scroll = nullptr;
    object.ForEachComponent([&blocks, &scroll](Component& component) {
        const std::type_info& type = typeid(component);
        if (type == typeid(CanvasGroup)) {
            const auto& group = static_cast<const CanvasGroup&>(component);
            // Only this object's groups are read: those between the canvas and here were checked
            // by the outer calls. A disabled group blocks nothing out.
            blocks = blocks && !(group.IsEnabled() && !group.BlocksRaycasts());
        } else if (type == typeid(ScrollRect) && scroll == nullptr) {
            scroll = &static_cast<const ScrollRect&>(component);
        }
    });
    if (!blocks) {
        return nullptr;  // the whole subtree lets taps through
    }
    std::optional<UIRect> childClip = clip;
    if (scroll != nullptr && scroll->IsActiveAndEnabled() && scroll->Viewport() != nullptr) {
        // The viewport narrows the clip for the children only; the scroll view's own rect is still
        // tested against the clip it was given.
        childClip = Intersect(clip, scroll->Viewport()->ScreenRect());
    }
    const RectTransform* rect = RectTransform::Of(object);
    RectTransform::Placement placement;
    if (rect != nullptr) {
        placement = rect->PlaceIn(above);
    }
    // An object without a RectTransform passes on the placement above it, so its children are
    // placed as if it were not there.
    const RectTransform::Placement* placed = rect != nullptr ? &placement : above;
    const auto& children = at.Children();
    // Children are searched before this element's rect is tested, so a child that sticks out of
    // its parent can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (GameObject* hit = Topmost(**it, walk, childClip, placed)) {
            return hit;
        }
    }
    // The cheap tests first: most of a canvas lies elsewhere than the tap.
    if (rect == nullptr || (clip && !clip->Contains(walk.point))) {
        return nullptr;
    }
    const UIRect canvas = placement.CanvasRect();
    const float factor = walk.scaleFactor;
    // From canvas units to pixels, the unit of the tap: at factor 0.5 a rect at (100, 200) of
    // 300x80 becomes (50, 100) of 150x40.
    const UIRect screen{canvas.x * factor, canvas.y * factor, canvas.width * factor, canvas.height * factor};
    if (!screen.Contains(walk.point)) {
        return nullptr;
    }
    // The component search with its dynamic casts comes last. When the object is no target, the
    // caller goes on to the siblings and parents beneath it.
    return IsRaycastTarget(object) ? &object : nullptr;
}

// Searches in the same order as Topmost but ignores clips, canvas groups and raycast targets, so
// it can find an element that a tap would miss. A match without a RectTransform counts as not
// found and the search goes on.
RectTransform* FindNamed(const Transform& at, std::string_view name) {
    const GameObject& object = at.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    const auto& children = at.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (RectTransform* found = FindNamed(**it, name)) {
            return found;
        }
    }
    if (object.Name() == name) {
        return object.GetComponent<RectTransform>();
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current(Engine& engine) {
    if (auto* module = engine.GetService<UIInputModule>()) {
        return module->Current();
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    UIInputModule::Of(GetEngine()).Add(*this);
}

void EventSystem::OnDisable() {
    // Ends a held press or drag now, since Process does nothing while disabled and would never see
    // the release. The focus is left as it is.
    CancelPointer();
    if (auto* module = GetEngine().GetService<UIInputModule>()) {
        module->Remove(*this);
    }
}

GameObject* EventSystem::RaycastTopmost(glm::vec2 screenPoint) const {
    std::vector<Canvas*>& canvases = _canvases;
    Canvas::InDrawOrder(GetScene(), canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Transform& root = (*it)->GetTransform();
        const Walk walk{screenPoint, RectTransform::ScaleFactorAt(root)};
        // A root canvas may still stand under a RectTransform of no canvas.
        const RectTransform* above = nullptr;
        for (const Transform* at = root.Parent(); at != nullptr && above == nullptr; at = at->Parent()) {
            above = RectTransform::Of(at->GetGameObject());
        }
        const RectTransform::Placement abovePlacement =
            above != nullptr ? above->Placed() : RectTransform::Placement{};
        if (GameObject* hit =
                Topmost(root, walk, std::nullopt, above != nullptr ? &abovePlacement : nullptr)) {
            return hit;
        }
    }
    return nullptr;
}

RectTransform* EventSystem::FindControl(std::string_view name) const {
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder(GetScene());
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (RectTransform* found = FindNamed((*it)->GetTransform(), name)) {
            return found;
        }
    }
    return nullptr;
}

void EventSystem::SetFocus(InputField* field) {
    InputField* previous = _focused.Get();
    if (previous == field) {
        return;
    }
    // Stored before either field is told, so code run by the old field's deactivation already sees
    // the new focus.
    _focused = field;
    if (previous != nullptr) {
        previous->DeactivateInputField();
    }
    if (field != nullptr) {
        field->ActivateInputField();
    }
}

Selectable* EventSystem::ControlAt(glm::vec2 position) const {
    return ControlOf(RaycastTopmost(position));
}

// Disabled controls are passed over and the climb continues, but an enabled one that cannot react
// stops it, so the tap never reaches a control further up.
Selectable* EventSystem::ControlOf(GameObject* hit) {
    if (hit == nullptr) {
        return nullptr;
    }
    // The nearest control at or above what was hit; an image inside a button presses the button.
    for (const Transform* at = &hit->GetTransform(); at != nullptr; at = at->Parent()) {
        Selectable* found = nullptr;
        at->GetGameObject().ForEachComponent([&found](Component& component) {
            if (auto* control = dynamic_cast<Selectable*>(&component);
                found == nullptr && control != nullptr && control->IsActiveAndEnabled()) {
                found = control;
            }
        });
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

void EventSystem::Process(const Input& input, const std::vector<TextInput::Entry>& text) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    const glm::vec2 position = input.Position();
    if (input.WentDown()) {
        Press(position);
    }
    // Runs in the frame of the press and of the release too. A quick flick that passes the
    // threshold just as it ends is therefore a drag, not a click.
    if (_pointerHeld) {
        Hold(position);
    }
    if (input.WentUp()) {
        Release(position);
    }
    // Read after the pointer steps, so typing follows any change of focus they made this frame.
    if (InputField* field = _focused.Get()) {
        for (const TextInput::Entry& entry : text) {
            if (!field->IsFocused()) {
                break;  // Enter ended the edit; the rest of the frame's typing goes nowhere
            }
            switch (entry.kind) {
                case TextInput::Kind::Text:
                    field->Type(entry.text);
                    break;
                case TextInput::Kind::Backspace:
                    field->Backspace();
                    break;
                case TextInput::Kind::Submit:
                    field->Submit();
                    break;
            }
        }
    }
}

void EventSystem::Press(glm::vec2 position) {
    // Drops whatever an earlier press left behind if its release was never seen.
    CancelPointer();
    _pointerHeld = true;
    _pressPosition = position;
    GameObject* hit = RaycastTopmost(position);
    Selectable* control = ControlOf(hit);
    // A tap anywhere but on the focused field ends its edit.
    if (InputField* focused = _focused.Get(); focused != nullptr && focused != control) {
        SetFocus(nullptr);
    }
    if (hit != nullptr) {
        _dragTarget = hit->GetComponentInParent<ScrollRect>();
        // A disabled scroll view is dropped without looking for another one further up.
        if (_dragTarget && !_dragTarget->IsActiveAndEnabled()) {
            _dragTarget.Reset();
        }
    }
    // The drag target is already set, so a list can be scrolled from a control that cannot react.
    if (control != nullptr && control->CanReact()) {
        _pressed = control;
        control->_pressed = true;
        control->OnPointerDown();
    }
}

void EventSystem::Hold(glm::vec2 position) {
    if (ScrollRect* scroll = _dragTarget.Get()) {
        // At the default threshold of 10, a move of (6, 8) is exactly 10 pixels and starts the
        // drag. Without a scroll view there is no limit on the distance, and only the release
        // position decides the click.
        if (!_dragging && Distance(position, _pressPosition) >= _dragThreshold) {
            _dragging = true;
            // A drag is not a tap: the control it began on will not click.
            if (Selectable* control = _pressed.Get()) {
                control->_pressed = false;
            }
            _pressed.Reset();
            // The drag starts from the press point, not from where the threshold was passed; the
            // current position follows at once in Drag.
            scroll->BeginDrag(_pressPosition);
        }
        if (_dragging) {
            scroll->Drag(position);
        }
    }
    if (Selectable* control = _pressed.Get()) {
        // Sliding off clears only the pressed look. The reference stays, so sliding back restores
        // it and the click is still possible.
        control->_pressed =
            control->CanReact() && control->GetRectTransform().ScreenRect().Contains(position);
    }
}

void EventSystem::Release(glm::vec2 position) {
    Selectable* pressed = _pressed.Get();
    const bool wasDragging = _dragging;
    // Clears the state before the click runs, so a handler that disables this system or opens a
    // window finds no press in progress. Both values needed below were read first.
    CancelPointer();
    if (wasDragging || pressed == nullptr) {
        return;
    }
    // The ray is cast again because something may have covered the control, or it may have stopped
    // reacting, since the press.
    if (ControlAt(position) == pressed && pressed->CanReact()) {
        pressed->OnPointerClick();
    }
}

void EventSystem::CancelPointer() {
    if (Selectable* control = _pressed.Get()) {
        control->_pressed = false;
    }
    // EndDrag is sent only after a BeginDrag; a press that stayed under the threshold never
    // started one.
    if (ScrollRect* scroll = _dragTarget.Get(); scroll != nullptr && _dragging) {
        scroll->EndDrag();
    }
    _pressed.Reset();
    _dragTarget.Reset();
    _dragging = false;
    _pointerHeld = false;
}

}  // namespace engine
