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
    // Exactly one callback runs per video that reaches the service: rewardedCallback when it was watched,
    // notRewardedCallback when it failed or was not ready. Before Init neither runs.
    void ShowRewarded(std::function<void()> rewardedCallback, std::function<void()> notRewardedCallback = {});
    void SetAppReturnState(bool showAdsAfterRetutrn);

    bool IsInited() const { return _isInited; }
    float LastRewardedVideoClosedTime() const { return _lastRewardedVideoClosedTime; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::IAds* Sdk() const;

    std::optional<engine::BannerSize> _bannerView;
    std::function<void()> _rewardedCallback;
    std::function<void()> _notRewardedCallback;
    static engine::Ref<AdsManager> _instance;
    float _lastRewardedVideoClosedTime = 0.0f;
    bool _isInited = false;
};

}  // namespace game
