/*
 * Builds and runs a modal card that offers one free unit and can be claimed once per Show. Build
 * creates the hidden object tree and hands its parts to SetSceneReferences; Show then sets the
 * picture, binds the claim button and starts the input lock. Claim clears _isShowing, runs the
 * callback and starts Close, which waits for the hide animation before it finishes the modal.
 */
#include "game/collection/FreeUnitPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITween.h"
#include "game/content/ArtPalette.h"
#include "game/content/Unit.h"
#include "game/services/GameTexts.h"
#include "game/services/UiKit.h"

namespace game {

FreeUnitPopup* FreeUnitPopup::Build(const UiKit& kit, engine::Transform& canvas,
                                    engine::EventSystem* eventSystem, float tweenDuration) {
    const ArtPalette& colors = kit.Colors();
    engine::GameObject* root = kit.Stretched(ObjectName, canvas);
    auto* popup = root->AddComponent<FreeUnitPopup>();
    FreeUnitPopupScene links;
    links.tween = kit.Tween(*root, tweenDuration);
    kit.Dimmer(*root);
    engine::GameObject* card =
        kit.Element("FreeUnitCard", root->GetTransform(), {0.5f, 0.5f}, {0.0f, 60.0f}, {760.0f, 960.0f});
    kit.Panel(*card, colors.panel);
    engine::Transform& area = card->GetTransform();
    kit.AsTitle(*kit.TextAt("FreeUnitHeader", area, {{0.5f, 1.0f}, {0.0f, -90.0f}, {700.0f, 130.0f}},
                            GameTexts::Get("freeUnit.title"), 120.0f, colors.cardText));
    links.unitImage =
        kit.Fill(*kit.Element("FreeUnitImage", area, {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 460.0f}),
                 colors.cardText, false);
    links.claimButton =
        kit.Button(ClaimButtonName, area, {{0.5f, 0.0f}, {0.0f, 120.0f}, {460.0f, 150.0f}}, colors.accept);
    kit.Caption(*links.claimButton, GameTexts::Get("freeUnit.claim"), 64.0f);
    links.eventSystem = eventSystem;
    popup->SetSceneReferences(links);
    root->SetActive(false);
    return popup;
}

void FreeUnitPopup::SetSceneReferences(const FreeUnitPopupScene& scene) {
    _modal.SetTween(scene.tween);
    _unitImage = scene.unitImage;
    _backButton = scene.backButton;
    _claimButton = scene.claimButton;
    _eventSystem = scene.eventSystem;
}

// InputLock may be cut off before its own unlock when the pop-up is disabled, so taps are given
// back here.
void FreeUnitPopup::OnDisable() {
    _modal.UnlockTaps();
}

void FreeUnitPopup::Show(const Unit& unit, std::function<void()> callback) {
    // Only the address is kept, so the unit must outlive the offer and any later use of
    // OfferedUnit.
    _unit = &unit;
    _callback = std::move(callback);
    _modal.Open(GetGameObject());
    // A close left running from the previous offer would hide this one.
    StopRoutine(_closeRoutine);
    _closeRoutine = {};
    _isShowing = true;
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
    // Cleared before the callback, so a Claim made from inside it returns at once.
    _isShowing = false;
    if (_callback) {
        // Runs a copy, since the callback may call Show, which replaces _callback while it would
        // still be executing.
        std::function<void()> callback = _callback;
        callback();
    }
    _closeRoutine = StartRoutine(Close());
}

engine::Routine FreeUnitPopup::InputLock() {
    _modal.LockTaps(_eventSystem.Get());
    // With a 0.3 s animation the taps return after 0.8 s.
    co_await engine::WaitSeconds(_modal.AnimationDuration() + InputLockExtra);
    _modal.UnlockTaps();
}

engine::Routine FreeUnitPopup::Close() {
    co_await engine::WaitSeconds(_modal.PlayHide());
    _closeRoutine = {};
    _modal.Closed(GetGameObject());
}

}  // namespace game
