#pragma once
// The developer panel's name entry: puts a unit with the typed name on the player's or the enemy's board.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

class IBattleManager;
class IUnitService;
class UnitsProvider;

class UnitSelector : public engine::Component {
public:
    void SetSceneReferences(engine::Button* applyButton, engine::Button* closeButton,
                            engine::InputField* inputField);

    // Opens the selector for the enemy's side or the player's.
    void Show(bool isEnemy);
    bool IsEnemy() const { return _isEnemy; }

    // Adds one unit named by the field to the chosen side; the selector stays open for more.
    void Apply();

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;

private:
    engine::Ref<engine::Button> _applyButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::InputField> _inputField;
    bool _isEnemy = false;
    engine::Ref<IBattleManager> _battleManager;
    engine::Ref<UnitsProvider> _unitsProvider;
    engine::Ref<IUnitService> _unitService;
};

}  // namespace game
