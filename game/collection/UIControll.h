#pragma once
// Watches the collection for newly opened unit kinds and reveals them; owns the lobby's collection
// button.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
}

namespace game {

class CollectionWindow;
class IUnitService;
class NewUnitPopup;
struct Unit;

// What the component is linked to in the scene.
struct UIControllScene {
    engine::Button* collectionButton = nullptr;
    CollectionWindow* collectionWindow = nullptr;
    NewUnitPopup* newUnitPopup = nullptr;
};

class UIControll : public engine::Component {
public:
    // Game time between the kind being opened and its reveal.
    static constexpr float RevealDelay = 0.25f;

    void SetSceneReferences(const UIControllScene& scene);

    // Shows the kind at once, with no filter; the callback (or none) runs when the pop-up closes.
    virtual void ShowNewUnitCallback(const Unit& unit, std::function<void()> callback);
    // A newly opened kind waits out its delay before the reveal: the battle must not start meanwhile.
    bool IsRevealPending() const { return _pendingReveals > 0; }

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnNewUnitOpened(const Unit& unit);
    engine::Routine Reveal(const Unit* unit);

    engine::Ref<engine::Button> _collectionButton;
    engine::Ref<CollectionWindow> _collectionWindow;
    engine::Ref<NewUnitPopup> _newUnitPopup;
    engine::Ref<IUnitService> _unitService;

    int _pendingReveals = 0;
    engine::Subscription _onNewUnitOpened;
    engine::Subscription _onBattleStart;
};

}  // namespace game
