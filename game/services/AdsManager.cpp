/*
 * Stands between the game and the ad service, from consent to the outcome of each rewarded video.
 * OnStart asks for consent, its completion runs Init, and Init sets manager, hooks up the rewarded
 * events and shows the banner; until then the show calls do nothing. ShowRewarded stores two
 * callbacks, and the service's events later pick one through Settle, which lets one outcome per
 * request through.
 */
#include "game/services/AdsManager.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

engine::Ref<AdsManager> AdsManager::_instance;

namespace {
// The manager identifier the ad service's stored settings list first.
constexpr int ManagerIndex = 0;
}  // namespace

engine::IAds* AdsManager::Sdk() const {
    return GetEngine().GetService<engine::IAds>();
}

void AdsManager::OnCreate() {
    // A second copy destroys its own object and leaves the first in charge; OnStart checks again
    // so that the copy never asks for consent.
    if (_instance && _instance.Get() != this) {
        GetScene().Destroy(&GetGameObject());
        return;
    }
    _instance = this;
    GetGameObject().SetPersistent(true);
}

void AdsManager::OnStart() {
    if (_instance.Get() != this) {
        return;
    }
    engine::IAds* sdk = Sdk();
    if (sdk == nullptr) {
        engine::Log::Warning("AdsManager: no ad service is installed; ads stay off");
        return;
    }
    // Set before the consent request, since the callbacks change members without a lock.
    sdk->SetEventsOnMainThread(true);
    // The answer may come after this component is gone, so the callback holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<AdsManager> self(this);
    sdk->RequestConsent([self] {
        if (self) {
            self->Init();
        }
    });
}

void AdsManager::OnDestroy() {
    // manager is compared with the installed service before it is used, so a service that was
    // removed or replaced isn't called through the old pointer.
    if (manager != nullptr && Sdk() == manager) {
        manager->SetRewardedVideoEvents({});
    }
}

void AdsManager::Init() {
    if (_isInited) {
        return;
    }
    engine::IAds* sdk = Sdk();
    if (sdk == nullptr) {
        return;
    }
    _lastRewardedVideoClosedTime = GetEngine().GetTime().RealTime();
    _isInited = true;
    // Any other answer leaves the CCPA status as it is, and the start-up goes on either way.
    if (sdk->GetConsentStatus() == engine::ConsentStatus::Accepted) {
        sdk->SetCcpaStatus(engine::CcpaStatus::OptInSale);
    }
    sdk->SetEventsOnMainThread(true);
    sdk->InitializeManager(ManagerIndex);
    manager = sdk;

    engine::Ref<AdsManager> self(this);
    engine::RewardedVideoEvents events;
    events.completed = [self] {
        if (self && self->Settle("completion")) {
            ++self->_rewardedCompletions;
            // The callback is moved out and the other one cleared before the call, because paid()
            // may itself call ShowRewarded. Clearing afterwards would wipe the new request's
            // callback.
            std::function<void()> paid = std::move(self->_rewardedCallback);
            self->_notRewardedCallback = nullptr;
            if (paid) {
                paid();
            }
        }
    };
    events.failedToShow = [self](const std::string& error) {
        engine::Log::Error("Rewarded Video error." + error);
        if (self && self->Settle("failure")) {
            std::function<void()> failed = std::move(self->_notRewardedCallback);
            self->_rewardedCallback = nullptr;
            if (failed) {
                failed();
            }
        }
    };
    events.closed = [self] {
        if (self) {
            self->_lastRewardedVideoClosedTime = self->GetEngine().GetTime().RealTime();
        }
    };
    manager->SetRewardedVideoEvents(std::move(events));

    // These two come last because they need manager, and ShowBanner also needs _isInited.
    SetAppReturnState(true);
    ShowBanner(engine::BannerSize::AdaptiveFullWidth);
}

// Starts out settled, so an outcome without a request is ignored. If request 3 fails and a
// completion follows, the failure gets true, the completion gets false and one warning, and
// further reports get false silently.
bool AdsManager::Settle(const char* outcome) {
    if (!_rewardedSettled) {
        _rewardedSettled = true;
        return true;
    }
    if (!_lateOutcomeLogged) {
        _lateOutcomeLogged = true;
        engine::Log::Warning(std::string("AdsManager: a ") + outcome + " reported after rewarded video " +
                             std::to_string(_rewardedRequests) + " was settled is ignored");
    }
    return false;
}

void AdsManager::ShowBanner(engine::BannerSize adSize) {
    if (!_isInited || manager == nullptr) {
        return;
    }
    _bannerView = adSize;
    manager->SetBannerActive(adSize, true);
}

void AdsManager::HideBanner() {
    if (manager != nullptr && _bannerView.has_value()) {
        manager->SetBannerActive(*_bannerView, false);
    }
}

void AdsManager::ShowInterstitial() {
    if (!_isInited || manager == nullptr) {
        return;
    }
    // The banner is turned on even when no interstitial follows.
    ShowBanner(engine::BannerSize::AdaptiveFullWidth);
    // With a video closed at 100 s, a call at 129 s is refused and one at 130 s may show. Init
    // sets the same clock, so the first wait counts from there.
    const float sinceLastVideo = GetEngine().GetTime().RealTime() - _lastRewardedVideoClosedTime;
    if (sinceLastVideo >= delayBetweenAds && manager->IsInterstitialReady()) {
        manager->ShowInterstitial();
    } else {
        engine::Log::Error("Interstitial Ad are not ready. Please try again later.");
    }
}

void AdsManager::ShowRewarded(std::function<void()> rewardedCallback,
                              std::function<void()> notRewardedCallback) {
    if (!_isInited || manager == nullptr) {
        return;
    }
    if (manager->IsRewardedVideoReady()) {
        // Kept until the first outcome of this request, which runs one of them.
        _rewardedCallback = std::move(rewardedCallback);
        _notRewardedCallback = std::move(notRewardedCallback);
        ++_rewardedRequests;
        // Reopened before the video is shown, so even an outcome reported during ShowRewardedVideo
        // counts for this request.
        _rewardedSettled = false;
        _lateOutcomeLogged = false;
        manager->ShowRewardedVideo();
        return;
    }
    // Nothing was stored or counted for a video that isn't ready, so the callback runs directly,
    // before this method returns.
    if (notRewardedCallback) {
        notRewardedCallback();
    }
    engine::Log::Error("Rewarded Video Ad are not ready. Please try again later.");
}

void AdsManager::SetAppReturnState(bool showAdsAfterRetutrn) {
    if (manager != nullptr) {
        manager->SetAdsOnAppReturn(showAdsAfterRetutrn);
    }
}

}  // namespace game
