#pragma once
// The developer panel: add named units to either board, clear the enemy's board, set the coin balance.

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

class BonusDinoControll;
class IBattleManager;
class UiKit;

// The developer panel's opener ("extras.cheatMenu" of scene/main.json).
struct CheatMenuLayout {
    // Whether this build's scene carries the developer panel at all.
    bool enabled = true;
    glm::vec2 openerSize{120.0f, 120.0f};
    int openTaps = 5;
    float openWindow = 2.0f;
};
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
    // Control names, as bots and tests tap them.
    static constexpr const char* ObjectName = "CheatMenu";
    static constexpr const char* OpenerName = "CheatMenuOpener";
    static constexpr const char* UnitSelectorName = "UnitSelector";

    // Builds the panel, hidden, on a canvas of its own over everything (`sortingOrder` + 100), and its
    // invisible opener in the top-left corner under everything. Its bonus run starts `runner` offering
    // `runnerReward` coins.
    static CheatMenuController* Build(const UiKit& kit, const CheatMenuLayout& layout, int sortingOrder,
                                      BonusDinoControll* runner, int runnerReward);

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
