#pragma once
// What the local ads put on screen: the consent dialog, house ads with a countdown, the banner strip.

#include <functional>

namespace engine {

enum class HouseAdKind { Interstitial, RewardedVideo };

class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    // Asks the player; `answered(accepted)` runs once, when the player chose.
    virtual void ShowConsentDialog(std::function<void(bool accepted)> answered) = 0;
    // Plays a house ad for `seconds` of real time with a close button; `closed(watchedToEnd)` runs once
    // when it goes away (false when the player closed it before the countdown ran out).
    virtual void ShowHouseAd(HouseAdKind kind, float seconds,
                             std::function<void(bool watchedToEnd)> closed) = 0;
    virtual void SetBannerVisible(bool visible) = 0;
};

}  // namespace engine
