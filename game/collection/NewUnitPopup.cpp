#include "game/collection/NewUnitPopup.h"

#include <charconv>
#include <string>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/content/Unit.h"
#include "game/units/AssetsManager.h"

namespace game {

namespace {

// The damage as the player reads it: whole numbers without a point, fractions as they are (12.5).
std::string DamageText(float damage) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), damage, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return std::to_string(damage);
    }
    return std::string(buffer, result.ptr);
}

}  // namespace

void NewUnitPopup::SetSceneReferences(const NewUnitPopupScene& scene) {
    _modal.SetTween(scene.tween);
    _unitImage = scene.unitImage;
    _titleLabel = scene.titleLabel;
    _damageValueLabel = scene.damageValueLabel;
    _healthValueLabel = scene.healthValueLabel;
    _backIcon = scene.backIcon;
    _closeButton = scene.closeButton;
    _backButton = scene.backButton;
    _eventSystem = scene.eventSystem;
}

void NewUnitPopup::OnInject(const engine::Container& container) {
    _assetsManager = container.Resolve<AssetsManager>();
}

void NewUnitPopup::OnStart() {
    for (engine::Button* button : {_closeButton.Get(), _backButton.Get()}) {
        if (button != nullptr) {
            button->AddListener(this, [this] { OnCloseTap(); });
        }
    }
}

void NewUnitPopup::OnDisable() {
    // Hidden before the lock ran out (a scene reload, a close by code): the UI must not stay deaf.
    _modal.UnlockTaps();
}

void NewUnitPopup::Show(const Unit& unit, std::function<void()> closeCallback) {
    _closeCallback = std::move(closeCallback);
    Show(unit);
}

void NewUnitPopup::Show(const Unit& unit) {
    _unit = &unit;
    _modal.Open(GetGameObject());
    // A reveal that arrives while the last one is still closing takes the pop-up over.
    StopRoutine(_closeRoutine);
    _closeRoutine = {};
    _isShowing = true;
    StopRoutine(_lockRoutine);
    _lockRoutine = StartRoutine(InputLock());
    if (_titleLabel) {
        _titleLabel->SetText(unit.name);
    }
    if (_damageValueLabel) {
        _damageValueLabel->SetText(DamageText(unit.damage));
    }
    if (_healthValueLabel) {
        _healthValueLabel->SetText(std::to_string(unit.health));
    }
    if (_unitImage) {
        _unitImage->SetSprite(unit.icon);
        if (auto sprite = engine::RenderAssets::Of(GetEngine()).FindSprite(unit.icon)) {
            _unitImage->SetSpriteSize(sprite->size);
        }
        _unitImage->SetNativeSize();
    }
    if (_backIcon && _assetsManager) {
        if (auto icon = _assetsManager->GetNationIcon(unit.nationType)) {
            _backIcon->SetSprite(icon->name);
            _backIcon->SetSpriteSize(icon->size);
        }
    }
}

void NewUnitPopup::OnCloseTap() {
    if (!_isShowing) {
        return;  // already closing
    }
    _isShowing = false;
    _closeRoutine = StartRoutine(Close());
}

engine::Routine NewUnitPopup::InputLock() {
    _modal.LockTaps(_eventSystem.Get());
    co_await engine::WaitSeconds(_modal.AnimationDuration() + InputLockExtra);
    _modal.UnlockTaps();
}

engine::Routine NewUnitPopup::Close() {
    if (_closeCallback) {
        _closeCallback();
    }
    co_await engine::WaitSeconds(_modal.PlayHide());
    _closeRoutine = {};
    _modal.Closed(GetGameObject());
}

}  // namespace game
