#pragma once
// The developer panel: add named units to either board, clear the enemy's board, set the coin balance.

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

class IBattleManager;
class UnitSelector;

struct CheatMenuControllerScene {
    engine::Button* addAllyUnit = nullptr;
    engine::Button* addEnemyUnit = nullptr;
    UnitSelector* unitSelector = nullptr;
    engine::Button* clearAllUnitButton = nullptr;
    engine::InputField* goldField = nullptr;
    engine::Button* goldButton = nullptr;
};

class CheatMenuController : public engine::Component {
public:
    // The number a typed text stands for: a finite decimal number (an exponent allowed), spaces around it
    // allowed; none for anything else.
    static std::optional<float> ParseGold(std::string_view text);

    void SetSceneReferences(const CheatMenuControllerScene& scene);

    // Sets the balance to the gold field's number; a text that is no number changes nothing.
    void ApplyGold();

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;

private:
    engine::Ref<engine::Button> _addAllyUnit;
    engine::Ref<engine::Button> _addEnemyUnit;
    engine::Ref<UnitSelector> _unitSelector;
    engine::Ref<engine::Button> _clearAllUnitButton;
    engine::Ref<engine::InputField> _goldField;
    engine::Ref<engine::Button> _goldButton;
    engine::Ref<IBattleManager> _battleManager;
};

}  // namespace game
