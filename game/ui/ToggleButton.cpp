/*
 * Keeps an on/off state and moves the dot and label to match it. Taps and outside callers both go
 * through SetIsOn, which updates the label, raises onValueChanged and starts SwitchRoutine if none
 * is running. That routine reads the state afresh each frame, so one routine serves any number of
 * changes.
 */
#include "game/ui/ToggleButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/services/GameTexts.h"

namespace game {

void ToggleButton::SetSceneReferences(engine::RectTransform* toggleDot, glm::vec4 toggleOnColor,
                                      float toggleOnXPosition, float switchAnimationSpeed,
                                      glm::vec4 toggleOffColor) {
    _toggleDot = toggleDot;
    _toggleOnColor = toggleOnColor;
    _toggleOnXPosition = toggleOnXPosition;
    _switchAnimationSpeed = switchAnimationSpeed;
    _toggleOffColor = toggleOffColor;
}

void ToggleButton::OnCreate() {
    if (engine::RectTransform* dot = _toggleDot.Get()) {
        _toggleOffPosition = dot->AnchoredPosition().x;
    }
    _toggle = GetComponent<engine::Button>();
}

void ToggleButton::OnStart() {
    if (engine::Button* toggle = _toggle.Get()) {
        toggle->AddListener(this, [this] {
            SetIsOn(!_isOn);
            // Runs after SetIsOn, so the hook can read the new state from IsOn.
            if (_callback) {
                _callback();
            }
        });
    }
}

void ToggleButton::OnDisable() {
    StopAllRoutines();
    // SetIsOn starts a slide only when this handle is empty; left set, it would keep the dot still
    // after the toggle is enabled again.
    _routine = {};
}

void ToggleButton::SetStateLabel(engine::Label* label) {
    _stateLabel = label;
    ShowState();
}

void ToggleButton::ShowState() {
    if (engine::Label* label = _stateLabel.Get()) {
        label->SetText(GameTexts::Get(_isOn ? "settings.on" : "settings.off"));
        // The label takes the position opposite the dot: with off at -55 and on at 55, an on
        // switch has its label at -55.
        label->GetRectTransform().SetAnchoredPosition({_isOn ? _toggleOffPosition : _toggleOnXPosition,
                                                       label->GetRectTransform().AnchoredPosition().y});
    }
}

void ToggleButton::SetIsOn(bool value) {
    _isOn = value;
    ShowState();
    onValueChanged.Invoke(value);
    // While inactive, only the state, label and listeners are updated; the dot catches up on the
    // next SetIsOn made while active.
    if (!_routine && GetGameObject().ActiveInHierarchy()) {
        _routine = StartRoutine(SwitchRoutine());
    }
}

void ToggleButton::ShowColor() {
    engine::RectTransform* dot = _toggleDot.Get();
    if (engine::Image* image = dot != nullptr ? dot->GetComponent<engine::Image>() : nullptr) {
        image->SetColor(_isOn ? _toggleOnColor : _toggleOffColor);
    }
}

engine::Routine ToggleButton::SwitchRoutine() {
    const float speed = std::clamp(_switchAnimationSpeed, 0.0f, 1.0f);
    while (true) {
        engine::RectTransform* dot = _toggleDot.Get();
        if (dot == nullptr) {
            break;
        }
        // The running motion follows the latest state, so a second tap before the dot arrives turns it
        // round instead of leaving the dot on the side the player switched away from.
        ShowColor();
        const glm::vec2 position = dot->AnchoredPosition();
        const float target = TargetX();
        if (std::abs(position.x - target) <= ArriveDistance) {
            break;
        }
        // Covers a fixed share of the remaining way per frame, so the dot slows as it nears. From
        // -55 to 55 at 0.25 it goes to -27.5, then -6.875, and arrives after about 33 frames.
        dot->SetAnchoredPosition(position + (glm::vec2(target, position.y) - position) * speed);
        co_await engine::NextFrame();
    }
    _routine = {};
}

}  // namespace game
