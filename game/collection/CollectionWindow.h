#pragma once
// The collection: every unit kind of the game in a melee and a ranged tab, collected kinds first.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/math/Math.h"
#include "game/board/ModalWindow.h"
#include "game/content/AttackType.h"

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Transform;
class UITween;
}  // namespace engine

namespace game {

class AssetsManager;
class IUnitService;
class UICollectionCard;
class UiKit;

// How the cards of a tab are laid out: rows of `columns` cards from the top of the tab's container,
// in the order of the container's children.
struct CollectionCardGrid {
    int columns = 3;
    glm::vec2 cardSize{300.0f, 420.0f};
    glm::vec2 spacing{30.0f, 30.0f};
    float padding = 30.0f;
};

// What the window is linked to in the scene.
struct CollectionWindowScene {
    engine::UITween* tween = nullptr;
    engine::Button* backButton = nullptr;
    std::vector<engine::Button*> closeButtons;
    // Builds one card: the root gets a UICollectionCard with its parts set.
    engine::Prefab cardTemplate;
    engine::RectTransform* meleeRoot = nullptr;
    engine::RectTransform* rangeRoot = nullptr;
    engine::Button* meleeButton = nullptr;
    engine::Button* rangeButton = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    CollectionCardGrid grid;
};

class CollectionWindow : public engine::Component {
public:
    // The drone upgrade is in the catalogue but is no unit the player can own.
    static constexpr const char* BayraktarUpgradeName = "TU-222";
    static constexpr float ScrollResetDelay = 0.1f;

    // Names the bots and tests tap by.
    static constexpr const char* ObjectName = "CollectionWindow";
    static constexpr const char* MeleeTabName = "CollectionMeleeTab";
    static constexpr const char* RangeTabName = "CollectionRangeTab";
    static constexpr const char* BackButtonName = "CollectionBackButton";
    static constexpr const char* CloseButtonName = "CollectionCloseButton";

    // Builds the window, hidden, over `canvas`, its cards laid out by `grid`.
    static CollectionWindow* Build(const UiKit& kit, engine::Transform& canvas, float tweenDuration,
                                   const CollectionCardGrid& grid);

    void SetSceneReferences(CollectionWindowScene scene);

    // Opens the window on the tab, or switches tabs while it is open.
    void Show(AttackType attackType);

    // Shown and not closing.
    bool IsShowing() const { return _isShowing; }
    AttackType ShownTab() const { return _shownTab; }
    // Every card, highest damage first (equal damage in catalogue order).
    const std::vector<engine::Ref<UICollectionCard>>& Cards() const { return _instanceCards; }

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;

private:
    void Init();
    void OnCloseTap();
    void Arrange(engine::RectTransform& root) const;
    engine::Routine ScrollToTop();
    engine::Routine Close();

    engine::Ref<engine::Button> _backButton;
    std::vector<engine::Ref<engine::Button>> _closeButtons;
    engine::Prefab _cardTemplate;
    engine::Ref<engine::RectTransform> _meleeRoot;
    engine::Ref<engine::RectTransform> _rangeRoot;
    engine::Ref<engine::Button> _meleeButton;
    engine::Ref<engine::Button> _rangeButton;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<IUnitService> _unitService;
    engine::Ref<AssetsManager> _assetsManager;
    std::vector<engine::Ref<UICollectionCard>> _instanceCards;
    bool _isInit = false;

    CollectionCardGrid _grid;
    bool _isShowing = false;
    AttackType _shownTab = AttackType::Melee;
    engine::RoutineHandle _scrollRoutine;
    engine::RoutineHandle _closeRoutine;

    ModalWindow _modal;
};

}  // namespace game
