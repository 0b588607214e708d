/*
 * Builds the overlay's banner, consent dialog and house ad once, all hidden, then shows and hides
 * them on request. A show call for the dialog or an ad stores the caller's callback, brings the
 * panel to the front and switches on the overlay's event system. A button tap, or the ad's end
 * time seen in the frame update, hides the panel again and passes the outcome to that callback.
 * The callback is taken out of its field before it runs, so one showing is answered at most once.
 * The banner has no callback and does not affect input.
 */
#include "engine/ui/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// When both anchors are the same point, `sizeDelta` is the element's size and `position` the
// offset of its pivot from that point. When they differ on an axis, the element stretches with the
// parent there and `sizeDelta` is added to the stretched length.
GameObject& Element(Scene& scene, const char* name, Transform& parent, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 position, glm::vec2 sizeDelta) {
    GameObject* object = scene.CreateGameObject(name, &parent);
    RectTransform& rect = RectTransform::Ensure(*object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(sizeDelta);
    return *object;
}

// A full-size child of `parent`.
GameObject& Fill(Scene& scene, const char* name, Transform& parent) {
    return Element(scene, name, parent, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

Label& AddText(Scene& scene, const char* name, Transform& parent, glm::vec2 position, glm::vec2 size,
               std::string text, float fontSize) {
    GameObject& object = Element(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Label* label = object.AddComponent<Label>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    return *label;
}

// `anchor` serves as both anchors, so the button keeps a fixed size at any screen size. The
// caption gets the same size as the button and is centred on it.
Button& AddButton(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size, glm::vec4 color, std::string caption) {
    GameObject& object = Element(scene, name, parent, anchor, anchor, position, size);
    object.AddComponent<Image>()->SetColor(color);
    Button* button = object.AddComponent<Button>();
    AddText(scene, "Caption", object.GetTransform(), {0.0f, 0.0f}, size, std::move(caption), 48.0f);
    return *button;
}

}  // namespace

void HouseAdView::OnCreate() {
    Build();
}

void HouseAdView::Build() {
    Scene& scene = GetScene();
    Transform& root = GetTransform();
    GetGameObject().AddComponent<Canvas>()->SetSortingOrder(SortingOrder);

    // The event system starts disabled, matching the hidden panels; RefreshInput switches it from
    // here on.
    GameObject* events = scene.CreateGameObject("HouseAdEvents", &root);
    _events = events->AddComponent<EventSystem>();
    _events->SetEnabled(false);

    // Stretched over the parent's width and 150 units high: the centre pivot sits at y = 75, so
    // the strip covers 0 to 150 from the bottom edge.
    GameObject& banner = Element(scene, "AdBanner", root, {0.0f, 0.0f}, {1.0f, 0.0f},
                                 {0.0f, BannerHeight * 0.5f}, {0.0f, BannerHeight});
    banner.AddComponent<Image>()->SetColor({0.12f, 0.12f, 0.16f, 0.95f});
    AddText(scene, "AdBannerText", banner.GetTransform(), {0.0f, 0.0f}, {1000.0f, BannerHeight},
            _texts.banner, 40.0f);
    banner.SetActive(false);
    _banner = &banner;

    GameObject& consent = Fill(scene, "AdConsent", root);
    consent.AddComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
    GameObject& panel = Element(scene, "AdConsentPanel", consent.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.0f, 0.0f}, {900.0f, 700.0f});
    panel.AddComponent<Image>()->SetColor({0.95f, 0.95f, 0.97f, 1.0f});
    AddText(scene, "AdConsentText", panel.GetTransform(), {0.0f, 140.0f}, {820.0f, 300.0f},
            _texts.consentQuestion, 48.0f)
        .SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    // Positions count from the panel's centre. This button spans x 30 to 370 and the decline
    // button -370 to -30, which leaves a gap of 60 units between them.
    AddButton(scene, ConsentAcceptButtonName, panel.GetTransform(), {0.5f, 0.5f}, {200.0f, -200.0f},
              {340.0f, 150.0f}, {0.2f, 0.65f, 0.3f, 1.0f}, _texts.accept)
        .AddListener(this, [this] { Answer(true); });
    AddButton(scene, ConsentDeclineButtonName, panel.GetTransform(), {0.5f, 0.5f}, {-200.0f, -200.0f},
              {340.0f, 150.0f}, {0.55f, 0.55f, 0.6f, 1.0f}, _texts.decline)
        .AddListener(this, [this] { Answer(false); });
    consent.SetActive(false);
    _consent = &consent;

    GameObject& ad = Fill(scene, "HouseAd", root);
    ad.AddComponent<Image>()->SetColor({0.1f, 0.25f, 0.45f, 1.0f});
    // The title and countdown start empty because ShowHouseAd fills them for each ad.
    _adTitle = &AddText(scene, "AdTitle", ad.GetTransform(), {0.0f, 200.0f}, {1000.0f, 300.0f}, "", 64.0f);
    _countdown =
        &AddText(scene, "AdCountdown", ad.GetTransform(), {0.0f, -100.0f}, {400.0f, 200.0f}, "", 120.0f);
    // Anchored to the top right corner: the centre is 110 units in and half the size is 70, so a
    // margin of 40 units stays on both sides.
    AddButton(scene, CloseButtonName, ad.GetTransform(), {1.0f, 1.0f}, {-110.0f, -110.0f}, {140.0f, 140.0f},
              {0.0f, 0.0f, 0.0f, 0.6f}, "X")
        .AddListener(this, [this] { Close(); });
    ad.SetActive(false);
    _ad = &ad;
}

void HouseAdView::ShowConsentDialog(std::function<void(bool accepted)> answered) {
    _answered = std::move(answered);
    if (_consent) {
        // Moved last among its siblings, the dialog draws over an ad that is still showing and
        // gets taps first.
        _consent->GetTransform().SetAsLastSibling();
        _consent->SetActive(true);
    }
    RefreshInput();
}

void HouseAdView::Answer(bool accepted) {
    if (_consent) {
        _consent->SetActive(false);
    }
    // Input is refreshed before the callback runs. If the callback opens an ad, that ad's own
    // refresh comes last and leaves the event system on.
    RefreshInput();
    // The field is emptied before the call, so a callback that opens the dialog again can store a
    // new one without it being wiped afterwards.
    if (auto answered = std::exchange(_answered, nullptr)) {
        answered(accepted);
    }
}

void HouseAdView::ShowHouseAd(HouseAdKind kind, float seconds,
                              std::function<void(bool watchedToEnd)> closed) {
    // A new ad ends one still showing, as closed early.
    EndAd(false);
    _closed = std::move(closed);
    // The end is kept as a point in time, not as a counter, so frame length adds no drift.
    // Negative seconds count as 0, and such an ad ends as watched at the next update.
    _adEnd = GetEngine().GetTime().PreciseRealTime() + static_cast<double>(std::max(0.0f, seconds));
    if (_adTitle) {
        _adTitle->SetText(kind == HouseAdKind::RewardedVideo ? _texts.rewardedTitle
                                                             : _texts.interstitialTitle);
    }
    if (_ad) {
        _ad->GetTransform().SetAsLastSibling();
        _ad->SetActive(true);
    }
    if (_countdown) {
        // Written at once so that the previous ad's last number does not show until the next
        // update.
        _countdown->SetText(std::to_string(SecondsLeft()));
    }
    RefreshInput();
}

void HouseAdView::OnUpdate() {
    if (!IsAdShown()) {
        return;
    }
    if (GetEngine().GetTime().PreciseRealTime() >= _adEnd) {
        EndAd(true);
        return;
    }
    if (_countdown) {
        _countdown->SetText(std::to_string(SecondsLeft()));
    }
}

// Rounds up, so 4.2 seconds left reads 5 and 0.3 reads 1; 0 appears only once the end is reached.
int HouseAdView::SecondsLeft() const {
    const double left = _adEnd - GetEngine().GetTime().PreciseRealTime();
    return left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
}

void HouseAdView::Close() {
    if (IsAdShown()) {
        // The clock decides, not the frame update: a tap that lands after the end but before
        // OnUpdate has noticed it still counts as watched.
        EndAd(GetEngine().GetTime().PreciseRealTime() >= _adEnd);
    }
}

// Hides the ad first and calls back last, so the callback already sees IsAdShown() as false and
// may start the next ad.
void HouseAdView::EndAd(bool watchedToEnd) {
    if (_ad) {
        _ad->SetActive(false);
    }
    RefreshInput();
    if (auto closed = std::exchange(_closed, nullptr)) {
        closed(watchedToEnd);
    }
}

void HouseAdView::SetBannerVisible(bool visible) {
    if (_banner) {
        _banner->SetActive(visible);
    }
}

// The panel's active flag is the record of whether it shows, so there is no separate state to keep
// in step. Before Build has run the reference is empty and the answer is false.
bool HouseAdView::IsConsentShown() const {
    return _consent && _consent->ActiveSelf();
}

bool HouseAdView::IsAdShown() const {
    return _ad && _ad->ActiveSelf();
}

bool HouseAdView::IsBannerShown() const {
    return _banner && _banner->ActiveSelf();
}

// Has to run after each change to the dialog's or the ad's active flag. When both are up, closing
// one keeps input on for the other.
void HouseAdView::RefreshInput() {
    if (_events) {
        _events->SetEnabled(IsConsentShown() || IsAdShown());
    }
}

}  // namespace engine
