/*
 * Builds, fills and closes the modal card that presents one unit with its stats and nation icon.
 * Build lays out the tree and passes the parts to SetSceneReferences; OnInject supplies the source
 * of nation icons, and OnStart binds the close button and the backdrop to one handler. Show fills
 * the parts and starts InputLock. A tap then leads through OnCloseTap to Close, which runs the
 * callback, plays the hide animation and finishes the modal. _isShowing lets taps start just one
 * close per Show.
 */
#include "game/collection/NewUnitPopup.h"

#include <charconv>
#include <string>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITween.h"
#include "game/content/ArtPalette.h"
#include "game/content/Unit.h"
#include "game/services/GameTexts.h"
#include "game/services/UiKit.h"
#include "game/units/AssetsManager.h"

namespace game {

NewUnitPopup* NewUnitPopup::Build(const UiKit& kit, engine::Transform& canvas,
                                  engine::EventSystem* eventSystem, float tweenDuration) {
    const ArtPalette& colors = kit.Colors();
    engine::GameObject* root = kit.Stretched(ObjectName, canvas);
    auto* popup = root->AddComponent<NewUnitPopup>();
    NewUnitPopupScene links;
    // A tap beside the card closes it too. The backdrop dims the whole screen from the first frame;
    // only the card and its button grow in, so the card never shows as a small picture on the field.
    engine::GameObject* back = kit.Stretched(BackButtonName, root->GetTransform());
    kit.Dimmer(*back);
    links.backButton = back->AddComponent<engine::Button>();
    engine::GameObject* content = kit.Stretched("NewUnitContent", root->GetTransform());
    links.tween = kit.Tween(*content, tweenDuration);
    engine::GameObject* card =
        kit.Element("NewUnitCard", content->GetTransform(), {0.5f, 0.5f}, {0.0f, 40.0f}, {760.0f, 1180.0f});
    kit.Panel(*card, colors.panel);
    engine::Transform& area = card->GetTransform();
    // Anchored to the card's centre by default; only the header overrides this to hang from the
    // top edge. The card is 1180 high, so the header's -90 from the top is 500 above the centre.
    auto text = [&](const char* name, std::string words, float fontSize, glm::vec2 position, glm::vec2 size,
                    glm::vec2 anchor = {0.5f, 0.5f}) {
        return kit.TextAt(name, area, {anchor, position, size}, std::move(words), fontSize, colors.cardText);
    };
    kit.AsTitle(*text("NewUnitHeader", GameTexts::Get("reveal.title"), 120.0f, {0.0f, -90.0f},
                      {700.0f, 130.0f}, {0.5f, 1.0f}));
    links.backIcon =
        kit.Fill(*kit.Element("NewUnitBackIcon", area, {0.5f, 0.5f}, {0.0f, 130.0f}, {560.0f, 420.0f}),
                 colors.popupFlag, false);
    links.unitImage =
        kit.Fill(*kit.Element("NewUnitImage", area, {0.5f, 0.5f}, {0.0f, 130.0f}, {420.0f, 420.0f}),
                 colors.cardText, false);
    links.titleLabel = text("NewUnitTitle", "", 72.0f, {0.0f, -160.0f}, {700.0f, 90.0f});
    kit.AsTitle(*links.titleLabel);
    text("NewUnitDamageCaption", GameTexts::Get("reveal.damage"), 40.0f, {-170.0f, -250.0f}, {300.0f, 60.0f});
    // The captions are written once here; the value labels are linked so that Show can fill them.
    // Damage stands 170 left of the centre and health 170 right, each value 60 below its caption.
    links.damageValueLabel = text("NewUnitDamage", "", 56.0f, {-170.0f, -310.0f}, {300.0f, 70.0f});
    text("NewUnitHealthCaption", GameTexts::Get("reveal.health"), 40.0f, {170.0f, -250.0f}, {300.0f, 60.0f});
    links.healthValueLabel = text("NewUnitHealth", "", 56.0f, {170.0f, -310.0f}, {300.0f, 70.0f});
    links.closeButton = kit.Button(CloseButtonName, area, {{0.5f, 0.0f}, {0.0f, 110.0f}, {420.0f, 130.0f}},
                                   colors.cardButton);
    kit.Caption(*links.closeButton, GameTexts::Get("reveal.ok"), 64.0f);
    links.eventSystem = eventSystem;
    popup->SetSceneReferences(links);
    root->SetActive(false);
    return popup;
}

namespace {

// The damage as the player reads it: whole numbers without a point, fractions as they are (12.5).
std::string DamageText(float damage) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same float:
    // 12.0 gives 12 and 12.5 gives 12.5. It adds no terminator, so result.ptr marks the end of the
    // text.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), damage, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        // Taken just when the digits do not fit the buffer; this form has six decimals, as in
        // 12.500000.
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
    // Restarts the lock for this opening; the previous timer, if still running, would free the
    // taps partway through the new one.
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
        // The sprite's own size is handed over before SetNativeSize is called, so that call can
        // work from this unit's picture.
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
    // Cleared at once, not when the animation ends, so a second tap during the shrink neither runs
    // the callback again nor starts another Close.
    _isShowing = false;
    _closeRoutine = StartRoutine(Close());
}

engine::Routine NewUnitPopup::InputLock() {
    _modal.LockTaps(_eventSystem.Get());
    co_await engine::WaitSeconds(_modal.AnimationDuration() + InputLockExtra);
    _modal.UnlockTaps();
}

engine::Routine NewUnitPopup::Close() {
    // Runs before the wait, so its work does not have to sit out the hide animation.
    if (_closeCallback) {
        _closeCallback();
    }
    co_await engine::WaitSeconds(_modal.PlayHide());
    // The handle is dropped before the modal finishes, so a later Show has no spent routine to
    // stop.
    _closeRoutine = {};
    _modal.Closed(GetGameObject());
}

}  // namespace game
