#pragma once
// Offers the upgraded drone (three rockets a charge) for a rewarded video; a claim upgrades the drone
// for good and tells the drone at once. The window's object is inactive while hidden.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/board/ModalWindow.h"

namespace engine {
class Button;
class Transform;
class UITween;
}  // namespace engine

namespace game {

class IBattleManager;
class UiKit;
struct UiPlace;

struct BayaktarUpgradeWindowScene {
    engine::UITween* tween = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Button* noTHXButton = nullptr;
    IBattleManager* battleManager = nullptr;
};

class BayaktarUpgradeWindow : public engine::Component {
public:
    static engine::Event<> BayraktarUpgraded;

    // Control names, for bots and tests that tap by name.
    static constexpr const char* ClaimButtonName = "BayraktarClaimButton";
    static constexpr const char* NoThanksButtonName = "BayraktarNoThxButton";
    // The window comes over the battle HUD.
    static constexpr int CanvasOrder = 10;

    // Builds the offer, hidden, on a canvas of its own under `parent`, its panel at `panel`.
    static BayaktarUpgradeWindow* Build(const UiKit& kit, engine::Transform& parent, const UiPlace& panel,
                                        float tweenDuration, IBattleManager* battleManager);

    // The decline button shows this long (game time) after the window opens.
    static constexpr float NoThanksDelay = 2.0f;

    void SetSceneReferences(const BayaktarUpgradeWindowScene& scene);

    // Opens the window. After a granted claim it closes and runs `_hidedCallback`; after a decline it
    // closes and runs `noThxCallback`. Either may be empty.
    void Show(std::function<void()> _hidedCallback, std::function<void()> noThxCallback);
    // From Show until the window has finished hiding.
    bool IsShowing() const { return _isShowing; }
    // The drone is not upgraded yet, and enough battles went by or this is the offer's level.
    bool CanShow() const;

    // The claim button: asks for the rewarded video.
    void Claim();
    // The video was watched to the end: upgrades the drone and closes the window.
    void GiveReward();
    // The decline button: closes the window.
    void Decline();

protected:
    void OnStart() override;

private:
    void OnRewarded();
    engine::Routine NoThanksRoutine();
    engine::Routine Hide();

    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Button> _noTHXButton;
    engine::Ref<IBattleManager> _battleManager;
    std::function<void()> hidedCallback;
    std::function<void()> _noThxCallback;
    bool _isShowing = false;
    // The close has begun: a second claim or decline meanwhile would run the callback twice.
    bool _isHiding = false;
    bool _buttonsBound = false;

    ModalWindow _modal;
};

}  // namespace game
