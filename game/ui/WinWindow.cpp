/*
 * Presents a battle's result and passes the player's choice back through a callback. Build
 * assembles the controls and links them; Show fills them in, starts the wheel and delays the
 * no-thanks button. From then on OnUpdate keeps the claim button in step with the wheel. Claiming,
 * declining and Leave all end in Finish, which empties the stored callback, so one Show pays out
 * at most once.
 */
#include "game/ui/WinWindow.h"

#include <string>
#include <utility>

#include "engine/core/DrawPacing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/services/GameTexts.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"
#include "game/ui/ToUiFormat.h"
#include "game/ui/UIRvWheel.h"

namespace game {

namespace {

// A caption in the display face, moved off the middle of its button by `offset`.
engine::Label* Title(const UiKit& kit, engine::GameObject& button, float fontSize, std::string text,
                     glm::vec2 offset) {
    engine::Label* label = kit.TextIn("Caption", button.GetTransform(), std::move(text), fontSize);
    kit.AsTitle(*label);
    label->GetRectTransform().SetAnchoredPosition(offset);
    return label;
}

// A label filling the control placed by the rect of that name.
engine::Label* PlacedText(const UiKit& kit, const char* name, const char* rect, engine::Transform& parent,
                          float fontSize, std::string text = "") {
    // The rect places a parent object and the label is created inside it, so the name belongs to
    // the inner label and not to the placed control.
    return kit.TextIn(name, kit.Placed(rect, parent)->GetTransform(), std::move(text), fontSize);
}

}  // namespace

WinWindow* WinWindow::Build(const UiKit& kit, const WinWindowLayout& layout, int canvasOrder) {
    const ArtPalette& colors = kit.Colors();
    // On its own layer over the HUD: an opaque panel on a dimmer that covers the screen and takes every
    // tap around the panel.
    engine::Transform& canvas = kit.Canvas("ResultCanvas", nullptr, canvasOrder)->GetTransform();
    engine::GameObject* window = kit.Stretched("WinWindow", canvas);
    kit.Dimmer(*window);
    engine::GameObject* panel = kit.Placed("WinWindow", window->GetTransform(), "WinPanel");
    engine::Transform& area = panel->GetTransform();
    // Links are gathered here while the controls are made and handed over in one go at the end,
    // once the component exists.
    WinWindowScene result;
    // The backs carry their own colours.
    result.back = kit.Icon(*panel, UiArt::WinBack, true);
    result.back->SetImageType(engine::Image::Type::Sliced);
    result.winBack = UiArt::WinBack;
    result.looseBack = UiArt::LooseBack;
    result.tween = kit.Tween(*panel, layout.windowTweenDuration);
    engine::GameObject* fx = kit.Placed("WinFx", area);
    kit.Icon(*fx, UiArt::Burst, colors.victoryRays);
    result.winFx = fx;
    result.headerText = PlacedText(kit, "Header", "HeaderText", area, 160.0f);
    kit.AsTitle(*result.headerText);
    // Why a battle nobody could finish ended: shown only when time ran out.
    result.timeUpText = PlacedText(kit, "TimeUp", "TimeUpText", area, 48.0f);
    kit.AsTitle(*result.timeUpText);
    result.timeUpText->GetGameObject().SetActive(false);
    result.popupRewardLabel = PlacedText(kit, "Reward", "PopupReward", area, 96.0f);
    kit.AsMoney(*result.popupRewardLabel);
    engine::GameObject* wheelObject = kit.Placed("Wheel", area);
    std::vector<WheelSegment> segments;
    // Segments share the wheel's width equally through their anchors: with four multipliers the
    // share is 0.25, and segment 1 runs from 0.25 to 0.5.
    const float width = 1.0f / static_cast<float>(layout.wheelMultipliers.size());
    for (size_t i = 0; i < layout.wheelMultipliers.size(); ++i) {
        engine::GameObject* segment = kit.Element(
            "Segment" + std::to_string(i), wheelObject->GetTransform(), {width * static_cast<float>(i), 0.0f},
            {width * static_cast<float>(i + 1), 1.0f}, {0.0f, 0.0f}, {-14.0f, 0.0f});
        kit.ButtonLook(*segment, colors.plain);
        engine::GameObject* highlight = kit.Stretched("Selected", segment->GetTransform());
        kit.ButtonLook(*highlight, colors.gold);
        // Highlights start off; the wheel's Select lights one when Spin runs.
        highlight->SetActive(false);
        WheelSegment entry;
        entry.selectRoot = highlight;
        entry.text = kit.TextIn("Multiplier", segment->GetTransform(), "", 84.0f);
        kit.AsTitle(*entry.text);
        entry.multiplier = layout.wheelMultipliers[i];
        segments.push_back(entry);
    }
    auto* wheel = wheelObject->AddComponent<UIRvWheel>();
    wheel->changeDelay = layout.wheelChangeDelay;
    // The segment labels were created blank; this call writes their multipliers.
    wheel->SetSegments(std::move(segments));
    result.rvWheel = wheel;
    PlacedText(kit, "Hint", "WheelHint", area, 44.0f, GameTexts::Get("result.wheelHint"));
    // The claim button says what it does: a video plays and pays the highlighted multiple.
    engine::GameObject* claim = kit.Placed(ClaimButtonName, area);
    result.claimButton = kit.Button(*claim, colors.accept);
    // The caption sits above the button's middle and the reward amount below it, so the two
    // offsets have to be changed together.
    result.claimCaption = Title(kit, *claim, 84.0f, GameTexts::Get("result.claim"), {0.0f, 45.0f});
    result.claimCaption->SetIcon(UiArt::VideoMark);
    result.buttonRewardLabel = kit.TextIn("Reward", claim->GetTransform(), "", 64.0f);
    result.buttonRewardLabel->GetRectTransform().SetAnchoredPosition({0.0f, -50.0f});
    kit.AsMoney(*result.buttonRewardLabel);
    engine::GameObject* noThanks = kit.Placed(NoThanksButtonName, area);
    result.noThxButton = kit.Button(*noThanks, colors.plain);
    Title(kit, *noThanks, 60.0f, GameTexts::Get("result.noThanks"), {0.0f, 0.0f});
    // The component goes on the full-screen root and not on the panel, so switching that one
    // object hides the dimmer and the panel together.
    auto* winWindow = window->AddComponent<WinWindow>();
    winWindow->SetSceneReferences(result);
    window->SetActive(false);
    return winWindow;
}

// Apart from the tween, which goes to the modal helper, the linked objects are checked before use,
// so a scene may leave some of them out.
void WinWindow::SetSceneReferences(const WinWindowScene& scene) {
    _modal.SetTween(scene.tween);
    headerText = scene.headerText;
    _timeUpText = scene.timeUpText;
    _claimButton = scene.claimButton;
    _buttonRewardLabel = scene.buttonRewardLabel;
    _claimCaption = scene.claimCaption;
    _popupRewardLabel = scene.popupRewardLabel;
    _noThxButton = scene.noThxButton;
    _rvWheel = scene.rvWheel;
    winFx = scene.winFx;
    _back = scene.back;
    _winBack = scene.winBack;
    _looseBack = scene.looseBack;
}

void WinWindow::OnStart() {
    if (_noThxButton) {
        // Show sets the same hidden state, so it does not matter which of the two runs first;
        // NoThx reveals the button later.
        _noThxButton->GetGameObject().SetActive(false);
    }
}

void WinWindow::Show(bool isWin, float reward, ResultCallback callback, bool timeUp) {
    _isWin = isWin;
    // Replaces any callback still waiting from an earlier Show, which is then never called.
    _callback = std::move(callback);
    if (headerText) {
        headerText->SetText(GameTexts::Get(isWin ? "result.victory" : "result.defeat"));
    }
    if (_timeUpText) {
        _timeUpText->SetText(GameTexts::Get("result.timeUp"));
        _timeUpText->GetGameObject().SetActive(timeUp);
    }
    if (winFx) {
        winFx->SetActive(isWin);
    }
    _reward = reward;
    _modal.Open(GetGameObject());
    if (_claimButton) {
        // The window can be shown repeatedly; without clearing, a second Show would add a second
        // listener and one tap would run OnClaim twice.
        _claimButton->RemoveAllListeners();
        _claimButton->AddListener(this, [this] { OnClaim(); });
    }
    if (_noThxButton) {
        _noThxButton->RemoveAllListeners();
        _noThxButton->AddListener(this, [this] { OnNoThx(); });
        _noThxButton->GetGameObject().SetActive(false);
    }
    const std::string rewardText = ToUiFormat(reward);
    // Both labels start from the plain reward. The popup keeps it, while OnUpdate rewrites the
    // button's with the multiplied amount.
    if (_buttonRewardLabel) {
        _buttonRewardLabel->SetText(rewardText);
    }
    if (_popupRewardLabel) {
        _popupRewardLabel->SetText(rewardText);
    }
    if (_rvWheel) {
        _rvWheel->Spin();
    }
    // Ends a countdown left from an earlier Show, which could otherwise reveal the no-thanks
    // button too early in this one.
    StopAllRoutines();
    StartRoutine(NoThx());
    if (_back) {
        _back->SetSprite(isWin ? _winBack : _looseBack);
    }
}

bool WinWindow::IsShowing() const {
    // Finish empties the callback, so this turns false as soon as a choice is paid out, even if
    // the window object is still active.
    return GetGameObject().ActiveSelf() && static_cast<bool>(_callback);
}

bool WinWindow::IsTimeUpShown() const {
    // Asks for the state in the hierarchy because the line's own flag stays set when just the
    // window above it is hidden.
    return _timeUpText && _timeUpText->GetGameObject().ActiveInHierarchy();
}

void WinWindow::OnUpdate() {
    // At rest between the wheel's steps, which draw at once.
    engine::DrawPacing::Of(GetEngine()).AllowIdleRate();
    // Read anew each frame so the amount and the caption agree: a reward of 100 at x1.5 shows 150
    // beside "x1.5". Without a wheel the factor is 1.
    const float multiplier = _rvWheel ? _rvWheel->CurrentMultiplier() : 1.0f;
    if (_buttonRewardLabel) {
        _buttonRewardLabel->SetText(ToUiFormat(_reward * multiplier));
    }
    if (_claimCaption) {
        _claimCaption->SetText(GameTexts::Get("result.claim") + " " + UIRvWheel::MultiplierText(multiplier));
    }
}

engine::Routine WinWindow::NoThx() {
    co_await engine::WaitSeconds(NoThxDelay);
    // Checked after the wait, since the button may have gone in the meantime.
    if (_noThxButton) {
        _noThxButton->GetGameObject().SetActive(true);
    }
}

void WinWindow::OnClaim() {
    _modal.ReleaseLock();
    SendSdkResult(_isWin);
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) {
        return;
    }
    // The video's outcome can arrive after the window is destroyed, so the handlers hold a Ref and
    // look the window up again instead of capturing this.
    engine::Ref<WinWindow> self(this);
    ads->ShowRewarded(
        [self] {
            Analytics::FinishScreenWheelVideoShown();
            if (WinWindow* window = self.Get()) {
                // The multiplier highlighted when the reward arrives is the one paid.
                const float multiplier = window->_rvWheel ? window->_rvWheel->CurrentMultiplier() : 1.0f;
                // Just the part above the base reward is passed on: 100 at x3 gives 300 - 100 =
                // 200. Passing the full product would count the base twice.
                window->Finish(window->_reward * multiplier - window->_reward);
            }
        },
        [self] {
            Analytics::FinishScreenWheelVideoFailed();
            if (WinWindow* window = self.Get()) {
                // A failed video still ends the level, with no extra.
                window->Finish(0.0f);
            }
        });
}

void WinWindow::OnNoThx() {
    _modal.ReleaseLock();
    SendSdkResult(_isWin);
    // Finish runs the callback that ends the level, so the lines after it use no member of the
    // window.
    Finish(0.0f);
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitial();
    }
    Analytics::LevelEndInterstitialShown();
}

void WinWindow::SendSdkResult(bool isWin) {
    if (isWin) {
        Analytics::ProgressionComplete();
    } else {
        Analytics::ProgressionFail();
    }
}

// The callback is moved to a local before it is called. A nested Finish then finds nothing to run,
// and a callback that calls Show again keeps its new callback, because the clearing is already
// done.
void WinWindow::Finish(float extra) {
    // The callback ends the level; a second tap or a late video in the same frame must not pay again.
    ResultCallback callback = std::exchange(_callback, nullptr);
    if (callback) {
        callback(extra);
    }
}

}  // namespace game
