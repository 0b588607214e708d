#pragma once
// The on-screen side of the local ads: the consent dialog, full-screen house ads with a countdown and
// a close button, and the banner strip. It sits on its own canvas above every other one and survives
// scene loads. Controls a bot can tap: AdConsentAcceptButton, AdConsentDeclineButton, AdCloseButton.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/sdk/IAdPresenter.h"

namespace engine {

class Button;
class EventSystem;
class GameObject;
class Label;

// The words the overlay shows, given by the game that builds it.
struct HouseAdTexts {
    std::string banner;
    std::string consentQuestion;
    std::string accept;
    std::string decline;
    std::string interstitialTitle;
    std::string rewardedTitle;
};

class HouseAdView final : public Component {
public:
    explicit HouseAdView(HouseAdTexts texts = {}) : _texts(std::move(texts)) {}

    static constexpr int SortingOrder = 1000;
    static constexpr const char* ConsentAcceptButtonName = "AdConsentAcceptButton";
    static constexpr const char* ConsentDeclineButtonName = "AdConsentDeclineButton";
    static constexpr const char* CloseButtonName = "AdCloseButton";
    // The banner strip's height in canvas units, across the bottom of the screen.
    static constexpr float BannerHeight = 150.0f;

    void ShowConsentDialog(std::function<void(bool accepted)> answered);
    void ShowHouseAd(HouseAdKind kind, float seconds, std::function<void(bool watchedToEnd)> closed);
    void SetBannerVisible(bool visible);

    bool IsConsentShown() const;
    bool IsAdShown() const;
    bool IsBannerShown() const;
    // Whole seconds left on the countdown, as the overlay reads.
    int SecondsLeft() const;
    // The player's close tap: before the countdown ran out the ad counts as not watched.
    void Close();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Build();
    void Answer(bool accepted);
    void EndAd(bool watchedToEnd);
    // The overlay takes taps only while something modal shows, so the game's own event system stays
    // in charge otherwise (it switches itself off during battles).
    void RefreshInput();

    HouseAdTexts _texts;
    Ref<GameObject> _consent;
    Ref<GameObject> _ad;
    Ref<GameObject> _banner;
    Ref<Label> _adTitle;
    Ref<Label> _countdown;
    Ref<EventSystem> _events;
    std::function<void(bool)> _answered;
    std::function<void(bool)> _closed;
    double _adEnd = 0.0;
};

}  // namespace engine
