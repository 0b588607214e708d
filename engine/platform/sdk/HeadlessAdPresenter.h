#pragma once
// The presenter of a run without a screen: consent accepted at once, every house ad watched at once.

#include <functional>

#include "engine/platform/sdk/IAdPresenter.h"

namespace engine {

class HeadlessAdPresenter final : public IAdPresenter {
public:
    void ShowConsentDialog(std::function<void(bool accepted)> answered) override { answered(true); }
    void ShowHouseAd(HouseAdKind kind, float seconds,
                     std::function<void(bool watchedToEnd)> closed) override {
        (void)kind;
        (void)seconds;
        ++adsShown;
        closed(true);
    }
    void SetBannerVisible(bool visible) override { bannerVisible = visible; }

    int adsShown = 0;
    bool bannerVisible = false;
};

}  // namespace engine
