/*
 * Builds and runs a modal window that offers a number of coins to claim or decline. Show opens it
 * and starts a timer that reveals the decline button and completes the returned task. Claim pays
 * and announces the reward, Decline does not pay, and both end in CloseRoutine, which waits for
 * the hide animation before it reports the window closed. _isClosing guards the two taps, and
 * _shown holds the task of the latest opening.
 */
#include "game/ui/BonusPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/GameTexts.h"
#include "game/services/UiKit.h"

namespace game {

BonusPopup* BonusPopup::Build(const UiKit& kit, engine::Transform& canvas, glm::vec2 panelSize,
                              float tweenDuration) {
    engine::GameObject* root = kit.Stretched(ObjectName, canvas);
    kit.Dimmer(*root);
    engine::GameObject* panel =
        kit.Element("BonusPanel", root->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, panelSize);
    kit.Panel(*panel, kit.Colors().panel);
    engine::UITween* tween = kit.Tween(*panel, tweenDuration);
    engine::GameObject* title =
        kit.Element("BonusTitle", panel->GetTransform(), {0.5f, 1.0f}, {0.0f, -90.0f}, {panelSize.x, 130.0f});
    kit.AsTitle(*kit.TextIn("BonusTitleLabel", title->GetTransform(), GameTexts::Get("bonus.title"), 120.0f));
    engine::GameObject* value = kit.Element("BonusRewardValue", panel->GetTransform(), {0.5f, 0.5f},
                                            {0.0f, 60.0f}, {panelSize.x, 140.0f});
    BonusPopupScene links;
    links.tween = tween;
    links.rewardValueLabel = kit.TextIn("BonusRewardValueLabel", value->GetTransform(), "0", 110.0f);
    kit.AsMoney(*links.rewardValueLabel);
    // Both buttons are placed by their middles from the panel's bottom edge: this one covers 165
    // to 295, the decline button 40 to 140, which leaves a gap of 25.
    links.claimButton = kit.Button("BonusClaimButton", panel->GetTransform(),
                                   {{0.5f, 0.0f}, {0.0f, 230.0f}, {420.0f, 130.0f}}, kit.Colors().accept);
    kit.Caption(*links.claimButton, GameTexts::Get("bonus.claim"), 60.0f);
    links.noTHXButton = kit.Button("BonusNoThanksButton", panel->GetTransform(),
                                   {{0.5f, 0.0f}, {0.0f, 90.0f}, {360.0f, 100.0f}}, kit.Colors().plain);
    kit.Caption(*links.noTHXButton, GameTexts::Get("bonus.noThanks"), 60.0f);
    auto* popup = root->AddComponent<BonusPopup>();
    popup->SetSceneReferences(links);
    // Hidden last, once the component has its links; Show opens it.
    root->SetActive(false);
    return popup;
}

engine::Event<> BonusPopup::RewardClaimed;

void BonusPopup::SetSceneReferences(const BonusPopupScene& scene) {
    _modal.SetTween(scene.tween);
    _rewardValueLabel = scene.rewardValueLabel;
    _claimButton = scene.claimButton;
    _noTHXButton = scene.noTHXButton;
}

void BonusPopup::OnStart() {
    if (engine::Button* claim = _claimButton.Get()) {
        claim->AddListener(this, [this] { Claim(); });
    }
    if (engine::Button* noThanks = _noTHXButton.Get()) {
        noThanks->AddListener(this, [this] { Decline(); });
        noThanks->GetGameObject().SetActive(false);
    }
}

void BonusPopup::OnDisable() {
    StopAllRoutines();
    _noThanksRoutine = {};
    // The timer has just been stopped and can no longer complete the task, so whoever waits on it
    // is released here.
    _shown.Complete();
}

UITask BonusPopup::Show(int rewardCount) {
    _modal.Open(GetGameObject());
    // Reset here too, because OnDisable may have stopped CloseRoutine before it cleared the flag.
    _isClosing = false;
    if (engine::Label* label = _rewardValueLabel.Get()) {
        label->SetText(std::to_string(rewardCount));
    }
    _rewardCount = rewardCount;
    // Every opening starts without the decline button, also after an earlier opening showed it.
    if (engine::Button* noThanks = _noTHXButton.Get()) {
        noThanks->GetGameObject().SetActive(false);
    }
    if (_noThanksRoutine) {
        // A timer left from an earlier opening would reveal the button too soon: opened at 0 s and
        // again at 1.5 s, it would fire 0.5 s into the second opening.
        StopRoutine(_noThanksRoutine);
        _noThanksRoutine = {};
    }
    // Releases anyone waiting on the previous opening before its task is replaced.
    _shown.Complete();
    _shown = UITask::Pending();
    _noThanksRoutine = StartRoutine(NoThanksRoutine(_shown));
    return _shown;
}

engine::Routine BonusPopup::NoThanksRoutine(UITask task) {
    co_await engine::WaitRealSeconds(static_cast<float>(NoThanksDelayMilliseconds) / 1000.0f);
    // The wait is over, so the handle is dropped and a later Show has nothing to stop.
    _noThanksRoutine = {};
    if (engine::Button* noThanks = _noTHXButton.Get()) {
        noThanks->GetGameObject().SetActive(true);
    }
    task.Complete();
}

void BonusPopup::Claim() {
    if (_isClosing) {
        return;
    }
    _isClosing = true;
    // Paid at the tap, before the animation, so a close cut short cannot lose the coins. Listeners
    // of RewardClaimed run after this and read the new balance.
    User::SetBalance(User::Balance() + static_cast<float>(_rewardCount));
    RewardClaimed.Invoke();
    StartRoutine(CloseRoutine());
}

void BonusPopup::Decline() {
    if (_isClosing) {
        return;
    }
    _isClosing = true;
    StartRoutine(CloseRoutine());
}

engine::Routine BonusPopup::CloseRoutine() {
    // PlayHide starts the animation and gives the seconds to wait for it.
    co_await engine::WaitSeconds(_modal.PlayHide());
    _isClosing = false;
    // Comes last: if it deactivates the object, OnDisable stops this very routine.
    _modal.Closed(GetGameObject());
}

}  // namespace game
