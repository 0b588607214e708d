/*
 * Drives the offer of a free unit from opening to claim. Show stores the unit and callback, opens
 * the modal window and starts a timed tap lock. Claim accepts one claim per Show, runs the
 * callback, then starts the routine that hides and closes the window. _isShowing separates an open
 * offer from one already closing.
 */
#include "game/collection/FreeUnitPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/content/Unit.h"

namespace game {

void FreeUnitPopup::SetSceneReferences(const FreeUnitPopupScene& scene) {
    _modal.SetTween(scene.tween);
    _unitImage = scene.unitImage;
    _backButton = scene.backButton;
    _claimButton = scene.claimButton;
    _eventSystem = scene.eventSystem;
}

void FreeUnitPopup::OnDisable() {
    _modal.UnlockTaps();
}

void FreeUnitPopup::Show(const Unit& unit, std::function<void()> callback) {
    _unit = &unit;
    _callback = std::move(callback);
    _modal.Open(GetGameObject());
    // A close still under way from the last offer would otherwise shut the window on the new one.
    StopRoutine(_closeRoutine);
    _closeRoutine = {};
    _isShowing = true;
    // An earlier lock left running would unlock taps partway through the new opening.
    StopRoutine(_lockRoutine);
    _lockRoutine = StartRoutine(InputLock());
    if (_unitImage) {
        _unitImage->SetSprite(unit.icon);
    }
    // One handler, always the latest offer's: an earlier Show's callback can never run.
    if (_claimButton) {
        _claimButton->RemoveAllListeners();
        _claimButton->AddListener(this, [this] { Claim(); });
    }
}

void FreeUnitPopup::Claim() {
    // A second tap while the pop-up shrinks would place a second free unit.
    if (!_isShowing) {
        return;
    }
    _isShowing = false;
    if (_callback) {
        // Run from a copy, so replacing _callback meanwhile does not destroy the running function.
        std::function<void()> callback = _callback;
        callback();
    }
    _closeRoutine = StartRoutine(Close());
}

engine::Routine FreeUnitPopup::InputLock() {
    _modal.LockTaps(_eventSystem.Get());
    co_await engine::WaitSeconds(_modal.AnimationDuration() + InputLockExtra);
    _modal.UnlockTaps();
}

engine::Routine FreeUnitPopup::Close() {
    co_await engine::WaitSeconds(_modal.PlayHide());
    _closeRoutine = {};
    _modal.Closed(GetGameObject());
}

}  // namespace game
