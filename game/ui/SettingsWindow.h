#pragma once
// The settings window: the sound and vibration switches, written to the profile as they change.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Subscription.h"
#include "game/board/ModalWindow.h"

namespace engine {
class Button;
class EventSystem;
class UITween;
}  // namespace engine

namespace game {

class ToggleButton;

struct SettingsWindowScene {
    engine::Button* backButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::UITween* tween = nullptr;
    ToggleButton* soundToggle = nullptr;
    ToggleButton* vibrationToggle = nullptr;
};

class SettingsWindow : public engine::Component {
public:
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
