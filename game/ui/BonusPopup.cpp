/*
 * Offers a coin reward in a modal window that the player claims or declines. Show opens it and
 * returns a task that completes once the delayed decline button appears, not when the window
 * closes. Claim and Decline both end in CloseRoutine, and a shared closing flag lets only one of
 * them act per opening.
 */
#include "game/ui/BonusPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/profile/User.h"

namespace game {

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
    // A stopped routine can no longer complete its task, so it is completed here; otherwise code
    // awaiting Show would wait forever.
    StopAllRoutines();
    _noThanksRoutine = {};
    _shown.Complete();
}

UITask BonusPopup::Show(int rewardCount) {
    _modal.Open(GetGameObject());
    _isClosing = false;
    if (engine::Label* label = _rewardValueLabel.Get()) {
        label->SetText(std::to_string(rewardCount));
    }
    _rewardCount = rewardCount;
    // Every opening starts without the decline button, also after an earlier opening showed it.
    if (engine::Button* noThanks = _noTHXButton.Get()) {
        noThanks->GetGameObject().SetActive(false);
    }
    // A timer left from an earlier opening would reveal the button too early in this one. The old
    // task is completed as well, to release whoever awaits it.
    if (_noThanksRoutine) {
        StopRoutine(_noThanksRoutine);
        _noThanksRoutine = {};
    }
    _shown.Complete();
    _shown = UITask::Pending();
    _noThanksRoutine = StartRoutine(NoThanksRoutine(_shown));
    return _shown;
}

engine::Routine BonusPopup::NoThanksRoutine(UITask task) {
    // Waits in real time, so a changed game speed does not alter the delay.
    co_await engine::WaitRealSeconds(static_cast<float>(NoThanksDelayMilliseconds) / 1000.0f);
    // Cleared first, so a later Show does not try to stop a routine that has already run out.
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
    // Set before paying, so a second press during the hide animation cannot pay twice.
    _isClosing = true;
    User::SetBalance(User::Balance() + static_cast<float>(_rewardCount));
    // Comes after the balance change, so listeners already read the new sum.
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
    // PlayHide returns how long the animation takes; the modal is closed only after that time.
    co_await engine::WaitSeconds(_modal.PlayHide());
    _isClosing = false;
    _modal.Closed(GetGameObject());
}

}  // namespace game
