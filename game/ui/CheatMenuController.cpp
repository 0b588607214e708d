/*
 * Wires a panel of test controls to the running game. OnInject resolves the battle manager, and
 * OnStart attaches a listener to each linked button, skipping those the scene does not have. The
 * two unit buttons open one shared selector with a flag for the side, the clear button goes to the
 * battle manager, and the gold button runs ApplyGold, which puts the field's text through
 * ParseGold before it touches the profile.
 */
#include "game/ui/CheatMenuController.h"

#include <charconv>
#include <cmath>

#include "engine/core/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/profile/User.h"
#include "game/services/IBattleManager.h"
#include "game/ui/UnitSelector.h"

namespace game {

std::optional<float> CheatMenuController::ParseGold(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    // Text made of spaces alone ends here; front() below must not be called on an empty view.
    if (text.empty()) {
        return std::nullopt;
    }
    // from_chars takes no plus sign; a typed "+500" is still a number.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The parse has to use up the whole text: "12abc" stops at the "a" and gives none. "1e50" is
    // out of range for a float and sets the error, while from_chars accepts "inf" and "nan", so
    // isfinite turns those away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

void CheatMenuController::SetSceneReferences(const CheatMenuControllerScene& scene) {
    _addAllyUnit = scene.addAllyUnit;
    _addEnemyUnit = scene.addEnemyUnit;
    _unitSelector = scene.unitSelector;
    _clearAllUnitButton = scene.clearAllUnitButton;
    _goldField = scene.goldField;
    _goldButton = scene.goldButton;
}

void CheatMenuController::OnInject(const engine::Container& container) {
    _battleManager = container.Resolve<IBattleManager>();
}

void CheatMenuController::OnStart() {
    if (engine::Button* button = _addAllyUnit.Get()) {
        button->AddListener(this, [this] {
            if (UnitSelector* selector = _unitSelector.Get()) {
                selector->Show(false);
            }
        });
    }
    if (engine::Button* button = _addEnemyUnit.Get()) {
        button->AddListener(this, [this] {
            if (UnitSelector* selector = _unitSelector.Get()) {
                selector->Show(true);
            }
        });
    }
    if (engine::Button* button = _clearAllUnitButton.Get()) {
        button->AddListener(this, [this] {
            if (IBattleManager* battleManager = _battleManager.Get()) {
                battleManager->RemoveAllUnits();
            }
        });
    }
    if (engine::Button* button = _goldButton.Get()) {
        button->AddListener(this, [this] { ApplyGold(); });
    }
}

void CheatMenuController::ApplyGold() {
    const engine::InputField* field = _goldField.Get();
    if (field == nullptr) {
        return;
    }
    if (const std::optional<float> gold = ParseGold(field->Text())) {
        User::SetBalance(*gold);
    }
}

}  // namespace game
