/*
 * Runs one rewarded offer at a time, from Show to the end of Hide. Claiming asks for a video,
 * whose success callback upgrades the drone; declining goes straight to closing. Both ways end in
 * Hide, which runs whatever hidedCallback holds at that moment, so the outcome is chosen by which
 * callback sits in that slot. The _isShowing and _isHiding flags guard each step, because button
 * presses and the video's answer can arrive at different times.
 */
#include "game/drone/BayaktarUpgradeWindow.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/content/GameConfig.h"
#include "game/profile/User.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/services/IBattleManager.h"

namespace game {

engine::Event<> BayaktarUpgradeWindow::BayraktarUpgraded;

void BayaktarUpgradeWindow::SetSceneReferences(const BayaktarUpgradeWindowScene& scene) {
    _modal.SetTween(scene.tween);
    _claimButton = scene.claimButton;
    _noTHXButton = scene.noTHXButton;
    _battleManager = scene.battleManager;
}

void BayaktarUpgradeWindow::OnStart() {
    // The window may open before its first frame: bind once, and leave a decline button that the
    // delay already showed as it is.
    if (!_buttonsBound) {
        if (engine::Button* claim = _claimButton.Get()) {
            claim->AddListener(this, [this] { Claim(); });
        }
        if (engine::Button* decline = _noTHXButton.Get()) {
            decline->AddListener(this, [this] { Decline(); });
        }
        _buttonsBound = true;
    }
}

bool BayaktarUpgradeWindow::CanShow() const {
    const IBattleManager* battle = _battleManager.Get();
    const GameConfig* config = battle != nullptr ? battle->GetGameConfig() : nullptr;
    if (User::IsBayraktarUpgraded() || config == nullptr) {
        return false;
    }
    // The level test is an equality, so it offers the window on that one level only, while the
    // battle count may pass its threshold and still count.
    return User::GetBayaktarUpgradeMatchesCount() >= config->deltaShowMatchesUpgrade ||
           User::GetLevel() == config->bayraktarUpgradeLvlShow;
}

void BayaktarUpgradeWindow::Show(std::function<void()> _hidedCallback, std::function<void()> noThxCallback) {
    // The two callbacks go in crosswise: hidedCallback starts with the decline action, because
    // that is what Hide runs unless GiveReward replaces it.
    hidedCallback = std::move(noThxCallback);
    _noThxCallback = std::move(_hidedCallback);
    if (engine::Button* decline = _noTHXButton.Get()) {
        decline->GetGameObject().SetActive(false);
    }
    _modal.Open(GetGameObject());
    User::ResetBayaktarUpgradeMatchesCount();
    _isShowing = true;
    _isHiding = false;
    StartRoutine(NoThanksRoutine());
}

engine::Routine BayaktarUpgradeWindow::NoThanksRoutine() {
    co_await engine::WaitSeconds(NoThanksDelay);
    if (engine::Button* decline = _noTHXButton.Get()) {
        decline->GetGameObject().SetActive(true);
    }
}

void BayaktarUpgradeWindow::Claim() {
    if (!_isShowing || _isHiding) {
        return;
    }
    // The video can outlast this window, so the callback holds a Ref and does nothing once the
    // window is gone.
    engine::Ref<BayaktarUpgradeWindow> self(this);
    auto rewarded = [self] {
        if (self) {
            self->OnRewarded();
        }
    };
    auto failed = [] { Analytics::BayraktarUpgradedVideoFailed(); };
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewarded(std::move(rewarded), std::move(failed));
    } else {
        // With no ads manager the request counts as a failed video, and the window stays open for
        // another choice.
        failed();
    }
}

void BayaktarUpgradeWindow::OnRewarded() {
    // Checked again because the player may have declined while the video was pending.
    if (!_isShowing || _isHiding) {
        return;
    }
    GiveReward();
    Analytics::BayraktarUpgraded();
    Analytics::BayraktarUpgradedVideoShown();
}

void BayaktarUpgradeWindow::GiveReward() {
    if (!_isShowing || _isHiding) {
        return;
    }
    // The upgrade is stored before the event goes out: the drone's handler reads
    // User::IsBayraktarUpgraded to pick its model and rocket count.
    User::UpgradeBayraktar();
    BayraktarUpgraded.Invoke();
    // Puts the claim callback in the slot Hide runs, dropping the decline one.
    hidedCallback = std::move(_noThxCallback);
    _noThxCallback = nullptr;
    StartRoutine(Hide());
}

void BayaktarUpgradeWindow::Decline() {
    if (!_isShowing || _isHiding) {
        return;
    }
    StartRoutine(Hide());
}

engine::Routine BayaktarUpgradeWindow::Hide() {
    _isHiding = true;
    const float duration = _modal.PlayHide();
    if (duration > 0.0f) {
        co_await engine::WaitSeconds(duration);
    }
    // The callback is taken out and the state cleared before it runs, so it may call Show again
    // without this close wiping the new callbacks.
    std::function<void()> callback = std::move(hidedCallback);
    hidedCallback = nullptr;
    _noThxCallback = nullptr;
    _isShowing = false;
    _isHiding = false;
    // Deactivating ends this routine at its next wait; nothing waits after this.
    _modal.Closed(GetGameObject());
    if (callback) {
        callback();
    }
}

}  // namespace game
