#pragma once
// The lobby's controls over the board: the two buy buttons with their cost labels and free-for-a-video
// looks, the start button, and the introductory tutorial's stages.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Subscription.h"
#include "game/board/UILock.h"
#include "game/content/AttackType.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class IBattleManager;
class GridController;
class ILocationProvider;
class TutorialController;
class UiKit;
class UnitsProvider;

// What the lobby is linked to in the scene.
struct LobbyWindowScene {
    engine::Button* buyMeleeUnitButton = nullptr;
    engine::Label* meleeUnitCostLabel = nullptr;
    engine::GameObject* defaultMeleeGroup = nullptr;
    engine::GameObject* freeMeleeGroup = nullptr;
    engine::Button* buyRangeUnitButton = nullptr;
    engine::Label* rangeUnitCostLabel = nullptr;
    engine::GameObject* defaultRangeGroup = nullptr;
    engine::GameObject* freeRangeGroup = nullptr;
    engine::Button* startBattleButton = nullptr;
    // The tutorial's dimming backdrop: whatever is moved after it among its siblings draws over it.
    engine::GameObject* tutorBack = nullptr;
    // A filled image; its parent is the holder that is shown and placed over the board.
    engine::Image* tutorArrow = nullptr;
    // The canvas area the arrow holder is placed in.
    engine::RectTransform* parentRect = nullptr;
    engine::Camera* camera = nullptr;
    GridController* gridController = nullptr;
    engine::GameObject* hpBar = nullptr;
};

class LobbyWindow : public engine::Component {
public:
    static constexpr float RefreshDelay = 0.8f;
    // The arrow fills at this rate per second of game time, so a full sweep takes 10 s.
    static constexpr float ArrowFillSpeed = 0.1f;
    static constexpr float ArrowHoldTime = 1.5f;
    // The arrow points at the cell with this index of the player's grid.
    static constexpr int ArrowSellIndex = 2;

    // Control names a bot taps.
    static constexpr const char* BuyMeleeButtonName = "BuyMeleeButton";
    static constexpr const char* BuyRangeButtonName = "BuyRangeButton";
    static constexpr const char* StartButtonName = "StartButton";

    // Builds the lobby over `parent` from the kit's rects (the buttons, the tutorial's hands and arrow),
    // with the tutorial's backdrop among its controls, handed to `tutorial` when there is one. The arrow
    // is placed over `playerGrid`'s cells through `camera`; `hpBar` is the battle bar it hides.
    static LobbyWindow* Build(const UiKit& kit, engine::Transform& parent, engine::Camera* camera,
                              GridController* playerGrid, engine::GameObject* hpBar,
                              TutorialController* tutorial);

    void SetSceneReferences(const LobbyWindowScene& scene);

    // True while one of the player's units flies to a cell: the buy and start buttons ignore taps then.
    bool BlockInput() const;

    // Shows what the balance, the free cells and the tutorial stage allow.
    void Refresh();

protected:
    void OnEnable() override;
    void OnInject(const engine::Container& container) override;
    void OnStart() override;
    void OnDisable() override;
    // Between taps the lobby only breathes: it lets its idle animations draw at the idle rate.
    void OnUpdate() override;

private:
    void OnBuyTap(AttackType attackType);
    void OnStartTap();
    void ApplyTutorStage();
    void ShowAsLast(engine::GameObject* object);
    void OnStageTwoUnitCountChanged();
    engine::GameObject* ArrowHolder() const;
    engine::Routine RefreshRoutine();
    engine::Routine ArrowRoutine();

    engine::Ref<engine::Button> _buyMeleeUnitButton;
    engine::Ref<engine::Label> _meleeUnitCostLabel;
    engine::Ref<engine::GameObject> _defaultMeleeGroup;
    engine::Ref<engine::GameObject> _freeMeleeGroup;
    engine::Ref<engine::Button> _buyRangeUnitButton;
    engine::Ref<engine::Label> _rangeUnitCostLabel;
    engine::Ref<engine::GameObject> _defaultRangeGroup;
    engine::Ref<engine::GameObject> _freeRangeGroup;
    engine::Ref<engine::Button> _startBattleButton;
    engine::Ref<engine::GameObject> _tutorBack;
    engine::Ref<engine::Image> _tutorArrow;
    engine::Ref<engine::RectTransform> _parentRect;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<GridController> _gridController;
    engine::Ref<engine::GameObject> _hpBar;

    engine::Ref<IBattleManager> _battleManager;
    engine::Ref<UnitsProvider> _unitsProvider;
    engine::Ref<ILocationProvider> _locationProvider;

    engine::Subscription _onUnitBought;
    engine::Subscription _onUnitCountChanged;
    engine::Subscription _stageTwoWatcher;
    engine::RoutineHandle _arrowRoutine;
    bool _stageOneHandlerAttached = false;
    bool _stageTwoWatcherAttached = false;
    bool _stageThreeHandlerAttached = false;
    bool _stageFourHandlerAttached = false;

    // Held while a tutorial stage keeps the board locked.
    UILock _tutorLock;
};

}  // namespace game
