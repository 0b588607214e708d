#include "game/ui/SettingsWindow.h"

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITween.h"
#include "game/profile/User.h"
#include "game/services/Analytics.h"
#include "game/ui/ToggleButton.h"

namespace game {

void SettingsWindow::SetSceneReferences(const SettingsWindowScene& scene) {
    _backButton = scene.backButton;
    _closeButton = scene.closeButton;
    _tween = scene.tween;
    _soundToggle = scene.soundToggle;
    _vibrationToggle = scene.vibrationToggle;
}

void SettingsWindow::OnInject(const engine::Container& container) {
    _eventSystem = container.Resolve<engine::EventSystem>();
}

void SettingsWindow::OnStart() {
    for (engine::Button* button : {_backButton.Get(), _closeButton.Get()}) {
        if (button != nullptr) {
            button->AddListener(this, [this] { StartClose(); });
        }
    }
    if (ToggleButton* sound = _soundToggle.Get()) {
        _soundChanged = sound->onValueChanged.Subscribe(this, [](bool on) { User::SetIsSoundOn(on); });
        sound->InitAnalytics([sound] { Analytics::SoundToggle(sound->IsOn()); });
    }
    if (ToggleButton* vibration = _vibrationToggle.Get()) {
        _vibrationChanged =
            vibration->onValueChanged.Subscribe(this, [](bool on) { User::SetIsVibrationOn(on); });
        vibration->InitAnalytics([vibration] { Analytics::VibrationToggle(vibration->IsOn()); });
    }
}

void SettingsWindow::OnDisable() {
    // A window hidden while it still held the controls off must not leave the whole UI dead.
    if (_openRoutine) {
        StopRoutine(_openRoutine);
        _openRoutine = {};
        if (engine::EventSystem* events = _eventSystem.Get()) {
            events->SetEnabled(true);
        }
    }
}

float SettingsWindow::AnimationDuration() const {
    const engine::UITween* tween = _tween.Get();
    return tween != nullptr ? tween->Duration() : 0.0f;
}

void SettingsWindow::Show() {
    GetGameObject().SetActive(true);
    if (_openRoutine) {
        StopRoutine(_openRoutine);
    }
    _openRoutine = StartRoutine(OpenRoutine());
    if (engine::UITween* tween = _tween.Get()) {
        tween->Show();
    }
    if (ToggleButton* sound = _soundToggle.Get()) {
        sound->SetIsOn(User::IsSoundOn());
    }
    if (ToggleButton* vibration = _vibrationToggle.Get()) {
        vibration->SetIsOn(User::IsVibrationOn());
    }
    _uiLock.Hold();
}

engine::Routine SettingsWindow::OpenRoutine() {
    if (engine::EventSystem* events = _eventSystem.Get()) {
        events->SetEnabled(false);
    }
    co_await engine::WaitSeconds(AnimationDuration() + InputHoldAfterOpen);
    _openRoutine = {};
    if (engine::EventSystem* events = _eventSystem.Get()) {
        events->SetEnabled(true);
    }
}

void SettingsWindow::StartClose() {
    StartRoutine(CloseRoutine());
}

engine::Routine SettingsWindow::CloseRoutine() {
    if (engine::UITween* tween = _tween.Get()) {
        tween->Hide();
    }
    co_await engine::WaitSeconds(AnimationDuration());
    _uiLock.Release();
    GetGameObject().SetActive(false);
}

}  // namespace game
