#pragma once
// The result window after a battle, for a win and a loss: the coins earned, the multiplier wheel with
// its rewarded-video claim, and the no-thanks button that ends the level without the extra.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Ref.h"
#include "game/board/ModalWindow.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class UITween;
}  // namespace engine

namespace game {

class UIRvWheel;
class UiKit;

// The wheel and the window's tween as ui.json sets them.
struct WinWindowLayout {
    std::vector<float> wheelMultipliers;
    float wheelChangeDelay = 0.1f;
    float windowTweenDuration = 0.3f;
};

// What the window is linked to in the scene.
struct WinWindowScene {
    engine::UITween* tween = nullptr;
    engine::Label* headerText = nullptr;
    // Under the header, shown only when the battle ran out of time; optional.
    engine::Label* timeUpText = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Label* buttonRewardLabel = nullptr;
    // On the claim button too: "CLAIM x3" with the highlighted multiplier; optional.
    engine::Label* claimCaption = nullptr;
    engine::Label* popupRewardLabel = nullptr;
    engine::Button* noThxButton = nullptr;
    UIRvWheel* rvWheel = nullptr;
    engine::GameObject* winFx = nullptr;
    engine::Image* back = nullptr;
    std::string winBack;    // sprite name
    std::string looseBack;  // sprite name
};

class WinWindow : public engine::Component {
public:
    // Control names a bot taps.
    static constexpr const char* ClaimButtonName = "ClaimButton";
    static constexpr const char* NoThanksButtonName = "NoThanksButton";

    // Builds the window, hidden, on a canvas of its own of that order, from the kit's rects (WinWindow,
    // WinFx, HeaderText, TimeUpText, PopupReward, Wheel, WheelHint and the two buttons).
    static WinWindow* Build(const UiKit& kit, const WinWindowLayout& layout, int canvasOrder);

    // The no-thanks button shows this long (game time) after the window opened.
    static constexpr float NoThxDelay = 2.0f;
    // Kept in the window itself: the battle's end opens it without touching the heap.
    using ResultCallback = engine::InlineFunction<void(float), 48>;

    void SetSceneReferences(const WinWindowScene& scene);

    // Opens the window. `callback` gets the extra coins the player leaves with: the wheel's extra after
    // a watched video, 0 after a decline or a failed video. It ends the level. `timeUp` says the battle
    // was decided by the clock, not fought out, so the window tells the player why.
    void Show(bool isWin, float reward, ResultCallback callback, bool timeUp = false);

    // Up and waiting for the player's choice.
    bool IsShowing() const;
    bool Won() const { return _isWin; }
    // The "time's up" line is shown.
    bool IsTimeUpShown() const;
    float Reward() const { return _reward; }
    // Ends the level with that many extra coins straight away, skipping the buttons and their events;
    // for tools and tests that do not play the window.
    void Leave(float extra) { Finish(extra); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void OnClaim();
    void OnNoThx();
    void SendSdkResult(bool isWin);
    // Hands the extra to the callback once; later calls do nothing.
    void Finish(float extra);
    engine::Routine NoThx();

    engine::Ref<engine::Label> headerText;
    engine::Ref<engine::Label> _timeUpText;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Label> _claimCaption;
    engine::Ref<engine::Label> _buttonRewardLabel;
    engine::Ref<engine::Label> _popupRewardLabel;
    engine::Ref<engine::Button> _noThxButton;
    engine::Ref<UIRvWheel> _rvWheel;
    engine::Ref<engine::GameObject> winFx;
    engine::Ref<engine::Image> _back;
    std::string _winBack;
    std::string _looseBack;

    float _reward = 0.0f;
    bool _isWin = false;
    ResultCallback _callback;

    ModalWindow _modal;
};

}  // namespace game
