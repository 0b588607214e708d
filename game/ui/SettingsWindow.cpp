/*
 * Shows the settings window and links its two switches to the profile. Show opens the modal,
 * starts a routine that locks taps during the opening, and loads the switches from the profile;
 * later changes go back through the subscriptions made in OnStart. Either closing button plays the
 * hide animation and then reports the modal closed. The _openRoutine handle doubles as the sign
 * that taps are still locked, so it must be cleared whenever they are unlocked.
 */
#include "game/ui/SettingsWindow.h"

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/profile/User.h"
#include "game/services/Analytics.h"
#include "game/ui/ToggleButton.h"

namespace game {

void SettingsWindow::SetSceneReferences(const SettingsWindowScene& scene) {
    _backButton = scene.backButton;
    _closeButton = scene.closeButton;
    _modal.SetTween(scene.tween);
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
        _modal.UnlockTaps();
    }
}

void SettingsWindow::Show() {
    _modal.Open(GetGameObject());
    // Stops an opening still in progress, so that its earlier timer cannot unlock taps partway
    // through the new one.
    if (_openRoutine) {
        StopRoutine(_openRoutine);
    }
    _openRoutine = StartRoutine(OpenRoutine());
    if (ToggleButton* sound = _soundToggle.Get()) {
        sound->SetIsOn(User::IsSoundOn());
    }
    if (ToggleButton* vibration = _vibrationToggle.Get()) {
        vibration->SetIsOn(User::IsVibrationOn());
    }
}

engine::Routine SettingsWindow::OpenRoutine() {
    _modal.LockTaps(_eventSystem.Get());
    // An opening animation of 0.3 s keeps taps locked for 0.8 s in all.
    co_await engine::WaitSeconds(_modal.AnimationDuration() + InputHoldAfterOpen);
    // Cleared on normal completion, so a later OnDisable does not unlock a second time.
    _openRoutine = {};
    _modal.UnlockTaps();
}

void SettingsWindow::StartClose() {
    StartRoutine(CloseRoutine());
}

engine::Routine SettingsWindow::CloseRoutine() {
    // PlayHide returns the seconds to wait; Closed comes after that wait so the animation can
    // finish first.
    co_await engine::WaitSeconds(_modal.PlayHide());
    _modal.Closed(GetGameObject());
}

}  // namespace game
