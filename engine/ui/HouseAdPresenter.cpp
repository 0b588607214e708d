/*
 * Forwards the consent dialog, house ads and banner to one shared view, which is created in the
 * scene on first need and reused afterwards.
 */
#include "engine/ui/HouseAdPresenter.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// The view belongs to the scene, so it has to be destroyed here; the reference is empty if it has
// already gone.
HouseAdPresenter::~HouseAdPresenter() {
    if (HouseAdView* view = _view.Get()) {
        _engine.GetScene().Destroy(&view->GetGameObject());
    }
}

HouseAdView& HouseAdPresenter::EnsureView() {
    // A view waiting to be destroyed still resolves but will soon vanish, so it is replaced.
    if (HouseAdView* view = _view.Get(); view != nullptr && !view->IsDestroyPending()) {
        return *view;
    }
    GameObject* root = _engine.GetScene().CreateGameObject("HouseAds");
    root->SetPersistent(true);
    HouseAdView* view = root->AddComponent<HouseAdView>(_texts);
    _view = view;
    return *view;
}

void HouseAdPresenter::ShowConsentDialog(std::function<void(bool accepted)> answered) {
    EnsureView().ShowConsentDialog(std::move(answered));
}

void HouseAdPresenter::ShowHouseAd(HouseAdKind kind, float seconds,
                                   std::function<void(bool watchedToEnd)> closed) {
    EnsureView().ShowHouseAd(kind, seconds, std::move(closed));
}

void HouseAdPresenter::SetBannerVisible(bool visible) {
    // Hiding a banner that never existed should not create a view.
    if (!visible && !_view) {
        return;
    }
    EnsureView().SetBannerVisible(visible);
}

}  // namespace engine
