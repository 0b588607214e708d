#pragma once
// The bonus pop-up: offers the runner's coins, paid on claim; the no-thanks button shows after 2 s.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/math/Math.h"
#include "game/board/ModalWindow.h"
#include "game/ui/UITask.h"

namespace engine {
class Button;
class Label;
class Transform;
class UITween;
}  // namespace engine

namespace game {

class UiKit;

struct BonusPopupScene {
    engine::UITween* tween = nullptr;
    engine::Label* rewardValueLabel = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Button* noTHXButton = nullptr;
};

class BonusPopup : public engine::Component {
public:
    // The no-thanks button waits this long on the real clock, whatever the game's time scale.
    static constexpr int NoThanksDelayMilliseconds = 2000;

    static engine::Event<> RewardClaimed;

    static constexpr const char* ObjectName = "BonusPopup";

    // Builds the pop-up, hidden, over `canvas`: a panel of `panelSize` that grows in over `tweenDuration`.
    static BonusPopup* Build(const UiKit& kit, engine::Transform& canvas, glm::vec2 panelSize,
                             float tweenDuration);

    void SetSceneReferences(const BonusPopupScene& scene);

    // Opens the pop-up offering `rewardCount` coins. The task completes once the no-thanks button is
    // shown, or when the pop-up closes before that.
    UITask Show(int rewardCount);

    int RewardCount() const { return _rewardCount; }
    bool IsClosing() const { return _isClosing; }

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    engine::Routine NoThanksRoutine(UITask task);
    engine::Routine CloseRoutine();
    void Claim();
    void Decline();

    engine::Ref<engine::Label> _rewardValueLabel;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Button> _noTHXButton;
    int _rewardCount = 0;
    // Set from the first tap to the end of the close, so a second tap cannot pay twice.
    bool _isClosing = false;
    UITask _shown;
    engine::RoutineHandle _noThanksRoutine;

    ModalWindow _modal;
};

}  // namespace game
