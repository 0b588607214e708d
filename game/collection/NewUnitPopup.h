#pragma once
// The card that reveals a unit kind the player has just collected: its picture, name, damage and
// health over its nation's icon. Also presents the drone upgrade once its offer has closed.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "game/board/ModalWindow.h"

namespace engine {
class Button;
class EventSystem;
class Image;
class Label;
class Transform;
class UITween;
}  // namespace engine

namespace game {

class AssetsManager;
class UiKit;
struct Unit;

// What the pop-up is linked to in the scene.
struct NewUnitPopupScene {
    engine::UITween* tween = nullptr;
    engine::Image* unitImage = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* damageValueLabel = nullptr;
    engine::Label* healthValueLabel = nullptr;
    engine::Image* backIcon = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::EventSystem* eventSystem = nullptr;
};

class NewUnitPopup : public engine::Component {
public:
    // The buttons stay deaf this long after the opening animation, so the tap that caused the reveal
    // does not close it.
    static constexpr float InputLockExtra = 0.5f;

    // Names the bots and tests tap by.
    static constexpr const char* ObjectName = "NewUnitPopup";
    static constexpr const char* CloseButtonName = "NewUnitCloseButton";
    static constexpr const char* BackButtonName = "NewUnitBackButton";

    // Builds the pop-up, hidden, over `canvas`; its buttons stay deaf through `eventSystem` while it opens.
    static NewUnitPopup* Build(const UiKit& kit, engine::Transform& canvas, engine::EventSystem* eventSystem,
                               float tweenDuration);

    void SetSceneReferences(const NewUnitPopupScene& scene);

    void Show(const Unit& unit);
    // The callback runs when the pop-up starts closing, on every close until it is replaced.
    void Show(const Unit& unit, std::function<void()> closeCallback);

    // Open or opening; false once a close has begun.
    bool IsShowing() const { return _isShowing; }
    const Unit* ShownUnit() const { return _unit; }

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;
    void OnDisable() override;

private:
    void OnCloseTap();
    engine::Routine InputLock();
    engine::Routine Close();

    engine::Ref<engine::Image> _unitImage;
    engine::Ref<engine::Label> _titleLabel;
    engine::Ref<engine::Label> _damageValueLabel;
    engine::Ref<engine::Label> _healthValueLabel;
    engine::Ref<engine::Image> _backIcon;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::Ref<AssetsManager> _assetsManager;
    std::function<void()> _closeCallback;

    const Unit* _unit = nullptr;
    bool _isShowing = false;
    engine::RoutineHandle _lockRoutine;
    engine::RoutineHandle _closeRoutine;

    ModalWindow _modal;
};

}  // namespace game
