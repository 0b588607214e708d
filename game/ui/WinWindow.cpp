#include "game/ui/WinWindow.h"

#include <string>
#include <utility>

#include "engine/core/DrawPacing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/profile/User.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/services/GameTexts.h"
#include "game/ui/ToUiFormat.h"
#include "game/ui/UIRvWheel.h"

namespace game {

void WinWindow::SetSceneReferences(const WinWindowScene& scene) {
    _modal.SetTween(scene.tween);
    headerText = scene.headerText;
    _timeUpText = scene.timeUpText;
    _claimButton = scene.claimButton;
    _buttonRewardLabel = scene.buttonRewardLabel;
    _claimCaption = scene.claimCaption;
    _popupRewardLabel = scene.popupRewardLabel;
    _noThxButton = scene.noThxButton;
    _rvWheel = scene.rvWheel;
    winFx = scene.winFx;
    _back = scene.back;
    _winBack = scene.winBack;
    _looseBack = scene.looseBack;
}

void WinWindow::OnStart() {
    if (_noThxButton) {
        _noThxButton->GetGameObject().SetActive(false);
    }
}

void WinWindow::Show(bool isWin, float reward, ResultCallback callback, bool timeUp) {
    _isWin = isWin;
    _callback = std::move(callback);
    if (headerText) {
        headerText->SetText(GameTexts::Get(isWin ? "result.victory" : "result.defeat"));
    }
    if (_timeUpText) {
        _timeUpText->SetText(GameTexts::Get("result.timeUp"));
        _timeUpText->GetGameObject().SetActive(timeUp);
    }
    if (winFx) {
        winFx->SetActive(isWin);
    }
    _reward = reward;
    _modal.Open(GetGameObject());
    if (_claimButton) {
        _claimButton->RemoveAllListeners();
        _claimButton->AddListener(this, [this] { OnClaim(); });
    }
    if (_noThxButton) {
        _noThxButton->RemoveAllListeners();
        _noThxButton->AddListener(this, [this] { OnNoThx(); });
        _noThxButton->GetGameObject().SetActive(false);
    }
    const std::string rewardText = ToUiFormat(reward);
    if (_buttonRewardLabel) {
        _buttonRewardLabel->SetText(rewardText);
    }
    if (_popupRewardLabel) {
        _popupRewardLabel->SetText(rewardText);
    }
    if (_rvWheel) {
        _rvWheel->Spin();
    }
    StopAllRoutines();
    StartRoutine(NoThx());
    if (_back) {
        _back->SetSprite(isWin ? _winBack : _looseBack);
    }
}

bool WinWindow::IsTimeUpShown() const {
    return _timeUpText && _timeUpText->GetGameObject().ActiveInHierarchy();
}

void WinWindow::OnUpdate() {
    // At rest between the wheel's steps, which draw at once.
    engine::DrawPacing::Of(GetEngine()).AllowIdleRate();
    const float multiplier = _rvWheel ? _rvWheel->CurrentMultiplier() : 1.0f;
    if (_buttonRewardLabel) {
        _buttonRewardLabel->SetText(ToUiFormat(_reward * multiplier));
    }
    if (_claimCaption) {
        _claimCaption->SetText(GameTexts::Get("result.claim") + " " + UIRvWheel::MultiplierText(multiplier));
    }
}

engine::Routine WinWindow::NoThx() {
    co_await engine::WaitSeconds(NoThxDelay);
    if (_noThxButton) {
        _noThxButton->GetGameObject().SetActive(true);
    }
}

void WinWindow::OnClaim() {
    _modal.ReleaseLock();
    SendSdkResult(_isWin);
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) {
        return;
    }
    engine::Ref<WinWindow> self(this);
    ads->ShowRewarded(
        [self] {
            Analytics::FinishScreenWheelVideoShown();
            if (WinWindow* window = self.Get()) {
                // The multiplier highlighted when the reward arrives is the one paid.
                const float multiplier = window->_rvWheel ? window->_rvWheel->CurrentMultiplier() : 1.0f;
                window->Finish(window->_reward * multiplier - window->_reward);
            }
        },
        [self] {
            Analytics::FinishScreenWheelVideoFailed();
            if (WinWindow* window = self.Get()) {
                window->Finish(0.0f);
            }
        });
}

void WinWindow::OnNoThx() {
    _modal.ReleaseLock();
    SendSdkResult(_isWin);
    Finish(0.0f);
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitial();
    }
    Analytics::LevelEndInterstitialShown();
}

void WinWindow::SendSdkResult(bool isWin) {
    if (isWin) {
        Analytics::ProgressionComplete();
    } else {
        Analytics::ProgressionFail();
    }
}

void WinWindow::Finish(float extra) {
    // The callback ends the level; a second tap or a late video in the same frame must not pay again.
    ResultCallback callback = std::exchange(_callback, nullptr);
    if (callback) {
        callback(extra);
    }
}

}  // namespace game
