/*
 * Builds the offer panel, decides when the offer is due and runs it from opening to the callback
 * that ends it. Show hides the decline button and starts the delay that brings it back. Claim goes
 * through the rewarded video to OnRewarded and GiveReward, while Decline goes straight to Hide.
 * Both ways end in Hide, which runs whatever hidedCallback holds by then. The _isShowing and
 * _isHiding flags guard the steps between, so late taps and late video results are dropped.
 * SetSceneReferences has to come before OnStart, which binds the buttons once.
 */
#include "game/drone/BayaktarUpgradeWindow.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITween.h"
#include "game/content/ArtPalette.h"
#include "game/content/GameConfig.h"
#include "game/profile/User.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/services/GameTexts.h"
#include "game/services/IBattleManager.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"

namespace game {

namespace {

// A button in the game's one style; `icon` goes before the caption (the video mark of a claim that plays
// a video).
engine::Button* AddButton(const UiKit& kit, const char* name, engine::Transform& parent, glm::vec2 position,
                          glm::vec2 size, glm::vec4 color, const std::string& text,
                          const char* icon = nullptr) {
    // The anchor is the parent's middle, so `position` is an offset from there and not from an
    // edge.
    engine::Button* button = kit.Button(name, parent, {{0.5f, 0.5f}, position, size}, color);
    engine::Label* caption = kit.Caption(*button, text, 72.0f, "Text");
    if (icon != nullptr) {
        caption->SetIcon(icon);
    }
    return button;
}

}  // namespace

BayaktarUpgradeWindow* BayaktarUpgradeWindow::Build(const UiKit& kit, engine::Transform& parent,
                                                    const UiPlace& panelPlace, float tweenDuration,
                                                    IBattleManager* battleManager) {
    const ArtPalette& colors = kit.Colors();
    engine::Transform& canvas = kit.Canvas("DroneUpgradeCanvas", &parent, CanvasOrder)->GetTransform();
    engine::GameObject* windowObject = kit.Stretched("BayaktarUpgradeWindow", canvas);
    // The dim back takes the taps that would reach the board.
    kit.Dimmer(*windowObject);
    engine::UITween* tween = kit.Tween(*windowObject, tweenDuration);
    auto* window = windowObject->AddComponent<BayaktarUpgradeWindow>();
    // The result window's look: a panel under a gold band with the title in the display face, the claim
    // in the yes colour with the video mark (it plays a video), the decline neutral.
    engine::GameObject* panel = kit.Element("Panel", windowObject->GetTransform(), panelPlace);
    kit.Icon(*panel, UiArt::WinBack, true)->SetImageType(engine::Image::Type::Sliced);
    engine::Transform& area = panel->GetTransform();
    const glm::vec2 panelSize = panelPlace.size;
    kit.AsTitle(*kit.TextAt("Title", area, {{0.5f, 1.0f}, {0.0f, -120.0f}, {panelSize.x, 140.0f}},
                            GameTexts::Get("drone.upgradeTitle"), 110.0f));
    kit.TextAt("Text", area, {{0.5f, 0.5f}, {0.0f, 80.0f}, {panelSize.x * 0.9f, 300.0f}},
               GameTexts::Get("drone.upgradeText"), 60.0f);
    // Half the panel height is subtracted to measure from the bottom edge: on a panel 1000 high,
    // claim sits at -200 and decline at -390, which is 300 and 110 above the edge at whatever
    // height the panel has.
    engine::Button* claim =
        AddButton(kit, ClaimButtonName, area, {0.0f, -panelSize.y * 0.5f + 300.0f}, {560.0f, 170.0f},
                  colors.accept, GameTexts::Get("drone.claim"), UiArt::VideoMark);
    engine::Button* decline = AddButton(kit, NoThanksButtonName, area, {0.0f, -panelSize.y * 0.5f + 110.0f},
                                        {440.0f, 110.0f}, colors.plain, GameTexts::Get("drone.noThanks"));
    windowObject->SetActive(false);

    BayaktarUpgradeWindowScene links;
    links.tween = tween;
    links.claimButton = claim;
    links.noTHXButton = decline;
    links.battleManager = battleManager;
    window->SetSceneReferences(links);
    return window;
}

engine::Event<> BayaktarUpgradeWindow::BayraktarUpgraded;

void BayaktarUpgradeWindow::SetSceneReferences(const BayaktarUpgradeWindowScene& scene) {
    _modal.SetTween(scene.tween);
    _claimButton = scene.claimButton;
    _noTHXButton = scene.noTHXButton;
    _battleManager = scene.battleManager;
}

void BayaktarUpgradeWindow::OnStart() {
    // The window may open before its first frame: bind once, and leave a decline button that the
    // delay already showed as it is.
    if (!_buttonsBound) {
        if (engine::Button* claim = _claimButton.Get()) {
            claim->AddListener(this, [this] { Claim(); });
        }
        if (engine::Button* decline = _noTHXButton.Get()) {
            decline->AddListener(this, [this] { Decline(); });
        }
        _buttonsBound = true;
    }
}

// Without a battle manager or its config there is no offer. The match count is a threshold, so
// with deltaShowMatchesUpgrade at 5 a count of 5 or 6 both pass, while the level has to match
// exactly.
bool BayaktarUpgradeWindow::CanShow() const {
    const IBattleManager* battle = _battleManager.Get();
    const GameConfig* config = battle != nullptr ? battle->GetGameConfig() : nullptr;
    if (User::IsBayraktarUpgraded() || config == nullptr) {
        return false;
    }
    return User::GetBayaktarUpgradeMatchesCount() >= config->deltaShowMatchesUpgrade ||
           User::GetLevel() == config->bayraktarUpgradeLvlShow;
}

void BayaktarUpgradeWindow::Show(std::function<void()> _hidedCallback, std::function<void()> noThxCallback) {
    // The two callbacks are stored crosswise. Hide runs hidedCallback, so that slot starts with
    // the decline callback and _noThxCallback keeps the claim one in reserve until GiveReward
    // moves it over.
    hidedCallback = std::move(noThxCallback);
    _noThxCallback = std::move(_hidedCallback);
    if (engine::Button* decline = _noTHXButton.Get()) {
        decline->GetGameObject().SetActive(false);
    }
    _modal.Open(GetGameObject());
    // The count starts over on showing, not on the answer, so a declined offer also has to wait
    // for the threshold again.
    User::ResetBayaktarUpgradeMatchesCount();
    _isShowing = true;
    _isHiding = false;
    StartRoutine(NoThanksRoutine());
}

engine::Routine BayaktarUpgradeWindow::NoThanksRoutine() {
    co_await engine::WaitSeconds(NoThanksDelay);
    if (engine::Button* decline = _noTHXButton.Get()) {
        decline->GetGameObject().SetActive(true);
    }
}

// Asks for the video and changes nothing in the window itself. A failed video is just reported, so
// the window stays open and the player can claim again or decline.
void BayaktarUpgradeWindow::Claim() {
    if (!_isShowing || _isHiding) {
        return;
    }
    // The video can outlast the window, so the callback holds a Ref and does nothing once the
    // window is gone.
    engine::Ref<BayaktarUpgradeWindow> self(this);
    auto rewarded = [self] {
        if (self) {
            self->OnRewarded();
        }
    };
    auto failed = [] { Analytics::BayraktarUpgradedVideoFailed(); };
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewarded(std::move(rewarded), std::move(failed));
    } else {
        failed();
    }
}

// The state is tested again because time has passed since the tap: the player may have declined
// while the video was on its way.
void BayaktarUpgradeWindow::OnRewarded() {
    if (!_isShowing || _isHiding) {
        return;
    }
    GiveReward();
    Analytics::BayraktarUpgraded();
    Analytics::BayraktarUpgradedVideoShown();
}

void BayaktarUpgradeWindow::GiveReward() {
    if (!_isShowing || _isHiding) {
        return;
    }
    // The profile changes before the event goes out, because the drone's listener reads the
    // upgrade flag from User to pick its model and rocket count.
    User::UpgradeBayraktar();
    BayraktarUpgraded.Invoke();
    // Puts the claim callback in the slot that Hide runs, replacing the decline callback. It has
    // to happen before Hide starts.
    hidedCallback = std::move(_noThxCallback);
    _noThxCallback = nullptr;
    StartRoutine(Hide());
}

void BayaktarUpgradeWindow::Decline() {
    if (!_isShowing || _isHiding) {
        return;
    }
    StartRoutine(Hide());
}

// Plays the closing tween, waits for its length and then resets the window. A duration of zero
// skips the wait.
engine::Routine BayaktarUpgradeWindow::Hide() {
    _isHiding = true;
    const float duration = _modal.PlayHide();
    if (duration > 0.0f) {
        co_await engine::WaitSeconds(duration);
    }
    // The callback is moved to a local and the state cleared before it runs, so a callback that
    // calls Show again finds a closed window and its new callbacks are not wiped here.
    std::function<void()> callback = std::move(hidedCallback);
    hidedCallback = nullptr;
    _noThxCallback = nullptr;
    _isShowing = false;
    _isHiding = false;
    // Deactivating ends this routine at its next wait; nothing waits after this.
    _modal.Closed(GetGameObject());
    if (callback) {
        callback();
    }
}

}  // namespace game
