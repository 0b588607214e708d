#pragma once
// The game's one way to the ad service: consent, banner, spaced interstitials and rewarded videos.

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/sdk/IAds.h"

namespace game {

// Lives for the whole run on a persistent object; every caller reaches it through Instance().
class AdsManager : public engine::Component {
public:
    // Interstitials wait this long (real time) after start-up and after the last rewarded video closed.
    static constexpr float delayBetweenAds = 30.0f;

    // The registered manager, or none.
    static AdsManager* Instance() { return _instance.Get(); }

    // The ad service's manager once Init ran; none before.
    engine::IAds* manager = nullptr;

    // The consent dialog's completion: brings the ad service up, once.
    void Init();
    void ShowBanner(engine::BannerSize adSize);
    void HideBanner();
    // Shows an interstitial when 30 s of real time passed since the last rewarded video and one is ready.
    void ShowInterstitial();
    // At most one callback runs per request: rewardedCallback when the video was watched,
    // notRewardedCallback when it failed or was not ready. The first outcome the service reports
    // settles the request; a repeated or late one (a completion after a failure, say) is logged once
    // and ignored. Before Init neither runs.
    void ShowRewarded(std::function<void()> rewardedCallback, std::function<void()> notRewardedCallback = {});
    void SetAppReturnState(bool showAdsAfterRetutrn);

    bool IsInited() const { return _isInited; }
    // Rewarded videos the service was asked to show, and those of them that were watched to the end.
    int RewardedRequests() const { return _rewardedRequests; }
    int RewardedCompletions() const { return _rewardedCompletions; }
    float LastRewardedVideoClosedTime() const { return _lastRewardedVideoClosedTime; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::IAds* Sdk() const;
    // The outcome the service reports for the open request: true when it is the first one.
    bool Settle(const char* outcome);

    std::optional<engine::BannerSize> _bannerView;
    std::function<void()> _rewardedCallback;
    std::function<void()> _notRewardedCallback;
    // Rewarded videos asked of the service so far; the last one is open until its first outcome.
    int _rewardedRequests = 0;
    int _rewardedCompletions = 0;
    bool _rewardedSettled = true;
    bool _lateOutcomeLogged = false;
    static engine::Ref<AdsManager> _instance;
    float _lastRewardedVideoClosedTime = 0.0f;
    bool _isInited = false;
};

}  // namespace game
