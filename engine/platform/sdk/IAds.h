#pragma once
// The ad-mediation service: consent, the mediation manager, banner, interstitials and rewarded videos.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class ConsentStatus { Undefined, Accepted, Denied };
enum class CcpaStatus { Undefined, OptOutSale, OptInSale };
enum class BannerSize { AdaptiveFullWidth, Standard };

std::string_view ToString(ConsentStatus status);

// The manager's three rewarded-video events. Each may be left empty.
struct RewardedVideoEvents {
    std::function<void()> completed;
    std::function<void(const std::string& error)> failedToShow;
    std::function<void()> closed;
};

class IAds {
public:
    virtual ~IAds() = default;

    // Asks the service to deliver its events on the engine's main thread (inside a frame).
    virtual void SetEventsOnMainThread(bool onMainThread) = 0;
    // Presents the consent request: the service shows its dialog when an answer is needed and runs
    // `done` once it is answered (or at once when it already was).
    virtual void RequestConsent(std::function<void()> done) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual void SetCcpaStatus(CcpaStatus status) = 0;

    // Builds the mediation manager from the service's stored settings, with the manager identifier at
    // `managerIndex`, and initializes it. Nothing is ready before.
    virtual void InitializeManager(int managerIndex) = 0;
    // Replaces the handlers of the manager's rewarded-video events.
    virtual void SetRewardedVideoEvents(RewardedVideoEvents events) = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    // The outcome arrives later through the rewarded-video events.
    virtual void ShowRewardedVideo() = 0;

    // Gets the banner view of that size and shows or hides it.
    virtual void SetBannerActive(BannerSize size, bool active) = 0;
    // Whether the service shows an ad when the player comes back to the app.
    virtual void SetAdsOnAppReturn(bool enabled) = 0;
};

}  // namespace engine
