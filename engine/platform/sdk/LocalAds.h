#pragma once
// Ads on a machine without the ad service: a consent answer kept in the save folder and house ads.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/IFrameSystem.h"
#include "engine/platform/sdk/IAdPresenter.h"
#include "engine/platform/sdk/IAds.h"

namespace engine {

class Engine;

// Whether house ads are on offer (--ads ready) or there is no fill at all (--ads unavailable).
enum class AdFill { Ready, Unavailable };

struct LocalAdsSettings {
    std::filesystem::path saveFolder;
    AdFill fill = AdFill::Ready;
    // Keep the player's consent answer in the save folder; a run nobody watches answers for itself.
    bool storeConsent = true;
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 15.0f;
};

class LocalAds final : public IAds, private IFrameSystem {
public:
    // The consent answer's own small file, apart from the player's profile.
    static constexpr const char* ConsentFileName = "ads_consent.json";

    LocalAds(Engine& engine, LocalAdsSettings settings, std::unique_ptr<IAdPresenter> presenter);
    ~LocalAds() override;
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    void SetEventsOnMainThread(bool onMainThread) override { _mainThread = onMainThread; }
    void RequestConsent(std::function<void()> done) override;
    ConsentStatus GetConsentStatus() const override { return _consent; }
    void SetCcpaStatus(CcpaStatus status) override { _ccpa = status; }
    void InitializeManager(int managerIndex) override;
    void SetRewardedVideoEvents(RewardedVideoEvents events) override { _events = std::move(events); }
    bool IsInterstitialReady() const override { return IsFilled(); }
    void ShowInterstitial() override;
    bool IsRewardedVideoReady() const override { return IsFilled(); }
    void ShowRewardedVideo() override;
    void SetBannerActive(BannerSize size, bool active) override;
    void SetAdsOnAppReturn(bool enabled) override { _adsOnReturn = enabled; }

    CcpaStatus GetCcpaStatus() const { return _ccpa; }
    bool AdsOnAppReturn() const { return _adsOnReturn; }
    bool IsShowing() const { return _showing; }
    bool EventsOnMainThread() const { return _mainThread; }
    const std::filesystem::path& ConsentPath() const { return _consentPath; }
    IAdPresenter& Presenter() { return *_presenter; }

private:
    bool IsFilled() const { return _initialized && _settings.fill == AdFill::Ready && !_showing; }
    // Service events reach the game in the next frame's update, like a real service's.
    void Post(std::function<void()> event);
    void Tick(FramePhase phase, Engine& engine) override;
    ConsentStatus ReadConsent() const;
    void StoreConsent(ConsentStatus status) const;

    Engine& _engine;
    LocalAdsSettings _settings;
    std::unique_ptr<IAdPresenter> _presenter;
    std::filesystem::path _consentPath;
    ConsentStatus _consent = ConsentStatus::Undefined;
    CcpaStatus _ccpa = CcpaStatus::Undefined;
    RewardedVideoEvents _events;
    std::vector<std::function<void()>> _posted;
    bool _mainThread = false;
    bool _initialized = false;
    bool _showing = false;
    bool _asking = false;
    bool _adsOnReturn = false;
};

}  // namespace engine
