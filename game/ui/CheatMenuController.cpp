/*
 * Builds the developer panel, its unit selector and the hidden corner button that opens it, then
 * wires the panel's buttons to the game. Build creates the objects, hands their links to the
 * components and hides the panel and the selector. The bonus and close buttons get their handlers
 * in Build, while those that need the selector, the battle manager or the coin field get theirs in
 * OnStart. Coins typed into the field go through ParseGold before they reach the user's balance.
 */
#include "game/ui/CheatMenuController.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/IBattleManager.h"
#include "game/services/UiKit.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/CheatMenuOpener.h"
#include "game/ui/UnitSelector.h"

namespace game {

namespace {

// The panel's words are for developers and stay in English.
engine::Button* MakeButton(const UiKit& kit, const std::string& name, engine::GameObject& parent,
                           glm::vec2 position, glm::vec2 size, const std::string& caption, glm::vec4 color) {
    // The position is the offset of the button's middle from the parent's middle, with y pointing
    // up.
    engine::Button* button = kit.Button(name, parent.GetTransform(), {{0.5f, 0.5f}, position, size}, color);
    kit.Caption(*button, caption, 60.0f);
    return button;
}

engine::InputField* MakeField(const UiKit& kit, const std::string& name, engine::GameObject& parent,
                              glm::vec2 position, glm::vec2 size, const std::string& placeholder) {
    const ArtPalette& colors = kit.Colors();
    engine::GameObject* object = kit.Element(name, parent.GetTransform(), {0.5f, 0.5f}, position, size);
    kit.Fill(*object, colors.fieldBack);
    auto* field = object->AddComponent<engine::InputField>();
    // The typed text and the hint are two labels over the same area, both handed to the field
    // below. Their object names derive from the field's, as in CheatGoldFieldLabel and
    // CheatGoldFieldPlaceholder.
    engine::Label* text = kit.TextIn(name + "Label", object->GetTransform(), "", 40.0f);
    text->SetColor(colors.fieldText);
    engine::Label* hint = kit.TextIn(name + "Placeholder", object->GetTransform(), placeholder, 40.0f);
    hint->SetColor(colors.fieldHint);
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

}  // namespace

CheatMenuController* CheatMenuController::Build(const UiKit& kit, const CheatMenuLayout& layout,
                                                int sortingOrder, BonusDinoControll* runner,
                                                int runnerReward) {
    const ArtPalette& colors = kit.Colors();
    // Its own canvas: the panel draws over everything, and its hidden opener lies under everything, so
    // any real control in that corner keeps its taps.
    engine::Transform& top = kit.Canvas("DeveloperCanvas", nullptr, sortingOrder + 100)->GetTransform();
    engine::Transform& bottom = kit.Canvas("DeveloperOpenerCanvas", nullptr, -100)->GetTransform();

    engine::GameObject* panel =
        kit.Element(ObjectName, top, {0.5f, 1.0f}, {0.0f, -330.0f}, {1000.0f, 420.0f});
    kit.Fill(*panel, colors.developerPanel);
    // Three of these fit a row of the 1000-wide panel: with middles at -330, 0 and 330 they cover
    // -480 to -180, -150 to 150 and 180 to 480. The 620-wide coin field at -170 covers -480 to
    // 140, so it lines up with the first column and stops short of the third.
    const glm::vec2 wide{300.0f, 100.0f};
    CheatMenuControllerScene links;
    links.addAllyUnit =
        MakeButton(kit, "CheatAddAllyButton", *panel, {-330.0f, 140.0f}, wide, "Add ally", colors.plain);
    links.addEnemyUnit =
        MakeButton(kit, "CheatAddEnemyButton", *panel, {0.0f, 140.0f}, wide, "Add enemy", colors.plain);
    links.clearAllUnitButton =
        MakeButton(kit, "CheatClearButton", *panel, {330.0f, 140.0f}, wide, "Clear all", colors.plain);
    links.goldField = MakeField(kit, "CheatGoldField", *panel, {-170.0f, 20.0f}, {620.0f, 100.0f}, "Coins");
    links.goldButton =
        MakeButton(kit, "CheatGoldButton", *panel, {330.0f, 20.0f}, wide, "Set coins", colors.accept);
    engine::Button* bonusRun =
        MakeButton(kit, "CheatBonusRunButton", *panel, {-330.0f, -110.0f}, wide, "Bonus run", colors.plain);
    engine::Button* close =
        MakeButton(kit, "CheatCloseButton", *panel, {330.0f, -110.0f}, wide, "Close", colors.plain);

    // A sibling of the panel on the same canvas, not its child, so hiding one does not hide the
    // other.
    engine::GameObject* selectorObject =
        kit.Element(UnitSelectorName, top, {0.5f, 1.0f}, {0.0f, -680.0f}, {1000.0f, 240.0f});
    kit.Fill(*selectorObject, colors.panel);
    engine::InputField* name =
        MakeField(kit, "UnitSelectorField", *selectorObject, {-170.0f, 50.0f}, {620.0f, 100.0f}, "Unit name");
    engine::Button* apply =
        MakeButton(kit, "UnitSelectorApply", *selectorObject, {330.0f, 50.0f}, wide, "Add", colors.accept);
    engine::Button* closeSelector = MakeButton(kit, "UnitSelectorClose", *selectorObject, {330.0f, -70.0f},
                                               {300.0f, 90.0f}, "Close", colors.plain);
    // The selector gets its links before the controller does, since the controller's links include
    // the selector itself.
    auto* selector = selectorObject->AddComponent<UnitSelector>();
    selector->SetSceneReferences(apply, closeSelector, name);
    links.unitSelector = selector;
    auto* controller = panel->AddComponent<CheatMenuController>();
    controller->SetSceneReferences(links);

    // The runner must not be null, as the handler uses it unchecked. CanStart is asked because
    // Activate would restart a run already under way.
    bonusRun->AddListener(runner, [runner, runnerReward] {
        if (runner->CanStart()) {
            runner->Activate(runnerReward);
        }
    });
    close->AddListener(panel, [panel, selectorObject] {
        // Closed along with the panel, or the selector would stay on screen alone.
        selectorObject->SetActive(false);
        panel->SetActive(false);
    });
    selectorObject->SetActive(false);
    panel->SetActive(false);

    engine::GameObject* opener =
        kit.Element(OpenerName, bottom, {0.0f, 1.0f}, {0.0f, 0.0f}, layout.openerSize);
    // With anchor and pivot both in the top left corner, the rect extends right and down from it
    // by the full openerSize. A pivot in the middle would leave three quarters of the area off
    // screen.
    engine::RectTransform::Ensure(*opener).SetPivot({0.0f, 1.0f});
    // Invisible, but it still catches the taps.
    kit.Fill(*opener, colors.clear);
    auto* hidden = opener->AddComponent<engine::Button>();
    // The opener sits on the other canvas and stays active, so it can take taps while the panel it
    // is given is hidden.
    opener->AddComponent<CheatMenuOpener>()->SetSceneReferences(hidden, panel, layout.openTaps,
                                                                layout.openWindow);
    return controller;
}

// Accepts a whole finite number with blanks around it: " +500 " gives 500 and "1e3" gives 1000.
// Empty text, "12abc" and "1,000" give nullopt. The view is trimmed in place, so the caller's text
// is not changed.
std::optional<float> CheatMenuController::ParseGold(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // from_chars takes no plus sign; a typed "+500" is still a number.
    if (text.front() == '+') {
        // A lone "+" leaves an empty view here, which from_chars then reports as an error.
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Three separate refusals: no number or one out of a float's range, such as "1e99"; characters
    // left over after the number; and "inf" or "nan", which from_chars does parse.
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
    // A button that was not linked is skipped. The handlers look up their targets at the press, so
    // a target that is gone by then makes the press do nothing.
    if (engine::Button* button = _addAllyUnit.Get()) {
        button->AddListener(this, [this] {
            if (UnitSelector* selector = _unitSelector.Get()) {
                // The flag picks the side: false adds an ally, true an enemy.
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
        // Replaces the balance instead of adding to it: with 200 coins held, typing 500 leaves
        // 500. Text that ParseGold refuses leaves the balance as it was.
        User::SetBalance(*gold);
    }
}

}  // namespace game
