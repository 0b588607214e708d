#include "game/collection/FreeUnitPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITween.h"
#include "game/content/Unit.h"

namespace game {

void FreeUnitPopup::SetSceneReferences(const FreeUnitPopupScene& scene) {
    _tween = scene.tween;
    _unitImage = scene.unitImage;
    _backButton = scene.backButton;
    _claimButton = scene.claimButton;
    _eventSystem = scene.eventSystem;
}

void FreeUnitPopup::OnDisable() {
    ReleaseInputLock();
}

void FreeUnitPopup::Show(const Unit& unit, std::function<void()> callback) {
    _unit = &unit;
    _callback = std::move(callback);
    GetGameObject().SetActive(true);
    StopRoutine(_closeRoutine);
    _closeRoutine = {};
    _isShowing = true;
    StopRoutine(_lockRoutine);
    _lockRoutine = StartRoutine(InputLock());
    if (_tween && !_tween->IsOpened()) {
        _tween->Toggle();
    }
    if (_unitImage) {
        _unitImage->SetSprite(unit.icon);
    }
    _uiLock.Hold();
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
        std::function<void()> callback = _callback;
        callback();
    }
    _closeRoutine = StartRoutine(Close());
}

engine::Routine FreeUnitPopup::InputLock() {
    if (_eventSystem) {
        _eventSystem->SetEnabled(false);
        _inputLocked = true;
    }
    co_await engine::WaitSeconds((_tween ? _tween->Duration() : 0.0f) + InputLockExtra);
    ReleaseInputLock();
}

void FreeUnitPopup::ReleaseInputLock() {
    if (_inputLocked && _eventSystem) {
        _eventSystem->SetEnabled(true);
    }
    _inputLocked = false;
}

engine::Routine FreeUnitPopup::Close() {
    if (_tween && _tween->IsOpened()) {
        _tween->Toggle();
    }
    co_await engine::WaitSeconds(_tween ? _tween->Duration() : 0.0f);
    _closeRoutine = {};
    GetGameObject().SetActive(false);
    _uiLock.Release();
}

}  // namespace game
