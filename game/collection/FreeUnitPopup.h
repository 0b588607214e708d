#pragma once
// Offers a level's free unit: its picture and a claim button whose callback places the unit.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "game/board/ModalWindow.h"

namespace engine {
class Button;
class EventSystem;
class Image;
class Transform;
class UITween;
}  // namespace engine

namespace game {

class UiKit;

struct Unit;

// What the pop-up is linked to in the scene.
struct FreeUnitPopupScene {
    engine::UITween* tween = nullptr;
    engine::Image* unitImage = nullptr;
    // Not bound by the game; what it does is up to the scene.
    engine::Button* backButton = nullptr;
    engine::Button* claimButton = nullptr;
    engine::EventSystem* eventSystem = nullptr;
};

class FreeUnitPopup : public engine::Component {
public:
    // The claim button stays deaf this long after the opening animation.
    static constexpr float InputLockExtra = 0.5f;

    // Names the bots and tests tap by.
    static constexpr const char* ObjectName = "FreeUnitPopup";
    static constexpr const char* ClaimButtonName = "FreeUnitClaimButton";

    // Builds the pop-up, hidden, over `canvas`; its claim stays deaf through `eventSystem` while it opens.
    static FreeUnitPopup* Build(const UiKit& kit, engine::Transform& canvas, engine::EventSystem* eventSystem,
                                float tweenDuration);

    void SetSceneReferences(const FreeUnitPopupScene& scene);

    // Shows the offer; a claim runs the latest callback given, then closes the pop-up.
    virtual void Show(const Unit& unit, std::function<void()> callback);
    // What a tap on the claim button does (for the bot, which skips the opening lock).
    void Claim();

    // Shown and not yet claimed.
    bool IsShowing() const { return _isShowing; }
    const Unit* OfferedUnit() const { return _unit; }

protected:
    void OnDisable() override;

private:
    engine::Routine InputLock();
    engine::Routine Close();

    engine::Ref<engine::Image> _unitImage;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::EventSystem> _eventSystem;

    const Unit* _unit = nullptr;
    std::function<void()> _callback;
    bool _isShowing = false;
    engine::RoutineHandle _lockRoutine;
    engine::RoutineHandle _closeRoutine;

    ModalWindow _modal;
};

}  // namespace game
