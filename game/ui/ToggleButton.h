#pragma once
// An on/off switch: a button whose dot slides between an off and an on position and takes the state's colour.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class ToggleButton : public engine::Component {
public:
    // The dot's x is taken as arrived within this distance of its target.
    static constexpr float ArriveDistance = 0.01f;
    // What the switch's state label reads.

    // Told the new state on every change.
    engine::Event<bool> onValueChanged;

    // The scene's look: the dot (with an image on its object), its on position and colours, and the
    // fraction of the remaining way the dot covers each frame. The off position is where the dot
    // stands when the toggle is created.
    void SetSceneReferences(engine::RectTransform* toggleDot, glm::vec4 toggleOnColor,
                            float toggleOnXPosition, float switchAnimationSpeed, glm::vec4 toggleOffColor);

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);

    // A label that says the state in words, on the side of the track the dot leaves free; optional.
    void SetStateLabel(engine::Label* label);

    // The hook run after every tap, once the new state is told.
    void InitAnalytics(std::function<void()> callback) { _callback = std::move(callback); }

    bool IsMoving() const { return static_cast<bool>(_routine); }
    float ToggleOffPosition() const { return _toggleOffPosition; }
    float ToggleOnXPosition() const { return _toggleOnXPosition; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    engine::Routine SwitchRoutine();
    float TargetX() const { return _isOn ? _toggleOnXPosition : _toggleOffPosition; }
    void ShowColor();
    void ShowState();

    engine::Ref<engine::RectTransform> _toggleDot;
    glm::vec4 _toggleOnColor{0.3f, 0.8f, 0.3f, 1.0f};
    float _toggleOnXPosition = 0.0f;
    float _switchAnimationSpeed = 0.25f;
    glm::vec4 _toggleOffColor{0.6f, 0.6f, 0.6f, 1.0f};
    float _toggleOffPosition = 0.0f;
    engine::Ref<engine::Button> _toggle;
    engine::Ref<engine::Label> _stateLabel;
    engine::RoutineHandle _routine;
    bool _isOn = false;
    std::function<void()> _callback;
};

}  // namespace game
