#pragma once
// The settings window: the sound and vibration switches, written to the profile as they change, and the
// language, text size and reduced motion choices, each of which builds the scene again; with the gear
// button in the HUD that opens it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Subscription.h"
#include "engine/math/Math.h"
#include "game/board/ModalWindow.h"

namespace engine {
class Button;
class EventSystem;
class Transform;
class UITween;
}  // namespace engine

namespace game {

class ToggleButton;
class UiKit;

// Where the window and its button stand, its switches' look ("extras.settings" of scene/main.json).
struct SettingsWindowLayout {
    // The lobby's settings button, anchored to a corner of the screen.
    glm::vec2 buttonAnchor{1.0f, 1.0f};
    glm::vec2 buttonPosition{-140.0f, -440.0f};
    glm::vec2 buttonSize{220.0f, 90.0f};
    glm::vec2 panelSize{820.0f, 640.0f};
    float tweenDuration = 0.3f;
    glm::vec2 toggleSize{200.0f, 90.0f};
    glm::vec2 dotSize{80.0f, 80.0f};
    float toggleOffX = -55.0f;
    float toggleOnX = 55.0f;
    float switchAnimationSpeed = 0.25f;
    // Read from the layout file, which must give both.
    glm::vec4 toggleOnColor{1.0f};
    glm::vec4 toggleOffColor{1.0f};
};

struct SettingsWindowScene {
    engine::Button* backButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::UITween* tween = nullptr;
    ToggleButton* soundToggle = nullptr;
    ToggleButton* vibrationToggle = nullptr;
};

class SettingsWindow : public engine::Component {
public:
    // Control names, as bots and tests tap them.
    static constexpr const char* ButtonName = "SettingsButton";
    static constexpr const char* ObjectName = "SettingsWindow";
    static constexpr const char* LanguageButtonName = "LanguageButton";
    static constexpr const char* TextSizeButtonName = "TextSizeButton";
    static constexpr const char* ReducedMotionButtonName = "ReducedMotionButton";

    // Builds the window, hidden, on `canvas` and its gear button on the HUD `hud`, under every window.
    static SettingsWindow* Build(const UiKit& kit, engine::Transform& canvas, engine::Transform& hud,
                                 const SettingsWindowLayout& layout);

    // On-screen controls stay off this long after the opening animation ends.
    static constexpr float InputHoldAfterOpen = 0.5f;

    void SetSceneReferences(const SettingsWindowScene& scene);

    // Opens the window with the switches set from the profile.
    void Show();

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;
    void OnDisable() override;

private:
    engine::Routine OpenRoutine();
    engine::Routine CloseRoutine();
    void StartClose();

    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<ToggleButton> _soundToggle;
    engine::Ref<ToggleButton> _vibrationToggle;
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::RoutineHandle _openRoutine;
    engine::Subscription _soundChanged;
    engine::Subscription _vibrationChanged;

    ModalWindow _modal;
};

}  // namespace game
