#pragma once
// The local ads' presenter for a run with a screen: draws the consent dialog, house ads and the banner
// with the engine's UI (see HouseAdView), on an overlay made the first time it is needed.

#include <functional>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/platform/sdk/IAdPresenter.h"
#include "engine/ui/HouseAdView.h"

namespace engine {

class Engine;

class HouseAdPresenter final : public IAdPresenter {
public:
    // The overlay shows the game's `texts`.
    explicit HouseAdPresenter(Engine& engine, HouseAdTexts texts = {})
        : _engine(engine), _texts(std::move(texts)) {}
    ~HouseAdPresenter() override;
    HouseAdPresenter(const HouseAdPresenter&) = delete;
    HouseAdPresenter& operator=(const HouseAdPresenter&) = delete;

    void ShowConsentDialog(std::function<void(bool accepted)> answered) override;
    void ShowHouseAd(HouseAdKind kind, float seconds, std::function<void(bool watchedToEnd)> closed) override;
    void SetBannerVisible(bool visible) override;

    // The overlay, once made.
    HouseAdView* View() const { return _view.Get(); }

private:
    HouseAdView& EnsureView();

    Engine& _engine;
    HouseAdTexts _texts;
    Ref<HouseAdView> _view;
};

}  // namespace engine
