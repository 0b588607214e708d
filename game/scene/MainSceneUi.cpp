#include "game/scene/MainSceneUi.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/content/GameContent.h"
#include "game/scene/MainSceneLayout.h"
#include "game/ui/LevelItem.h"
#include "game/ui/LobbyWindow.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIBalance.h"
#include "game/ui/UIBattleBarHp.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelControl.h"
#include "game/ui/UIRvWheel.h"
#include "game/ui/WinWindow.h"

namespace game {

namespace {

const glm::vec4 Dim{0.0f, 0.0f, 0.0f, 0.65f};
const glm::vec4 Green{0.25f, 0.7f, 0.3f, 1.0f};
const glm::vec4 Blue{0.2f, 0.45f, 0.85f, 1.0f};
const glm::vec4 Gold{0.95f, 0.75f, 0.2f, 1.0f};
const glm::vec4 Grey{0.45f, 0.45f, 0.5f, 1.0f};
const glm::vec4 Panel{0.15f, 0.17f, 0.25f, 0.95f};

engine::GameObject* Stretch(engine::Scene& scene, const char* name, engine::Transform& parent) {
    engine::GameObject* object = scene.CreateGameObject(name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return object;
}

// A control placed by its rect in ui.json.
engine::GameObject* Placed(engine::Scene& scene, const MainSceneUiLayout& ui, const char* name,
                           engine::Transform& parent) {
    const MainSceneUiLayout::Rect& at = ui.At(name);
    engine::GameObject* object = scene.CreateGameObject(name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors(at.anchor, at.anchor);
    rect.SetPivot(at.anchor);
    rect.SetAnchoredPosition(at.position);
    rect.SetSizeDelta(at.size);
    return object;
}

engine::Label* Text(engine::Scene& scene, const char* name, engine::Transform& parent, float fontSize,
                    std::string text = "") {
    engine::GameObject* object = Stretch(scene, name, parent);
    auto* label = object->AddComponent<engine::Label>();
    label->SetFontSize(fontSize);
    label->SetText(std::move(text));
    return label;
}

engine::Button* ButtonOn(engine::GameObject& object, glm::vec4 color) {
    object.AddComponent<engine::Image>()->SetColor(color);
    return object.AddComponent<engine::Button>();
}

}  // namespace

MainSceneUiParts MainSceneUi::Build(engine::Scene& scene, const GameContent& content,
                                    const MainSceneLayout& layout, engine::Camera* camera,
                                    GridController* playerGrid, TutorialController* tutorial) {
    const MainSceneUiLayout& ui = layout.ui;
    MainSceneUiParts parts;
    parts.canvas = scene.CreateGameObject("Canvas");
    parts.canvas->AddComponent<engine::Canvas>();
    engine::Transform& root = parts.canvas->GetTransform();

    // The HUD.
    engine::GameObject* balance = Placed(scene, ui, "UIBalance", root);
    balance->AddComponent<UIBalance>()->SetBalanceLabel(
        Text(scene, "BalanceLabel", balance->GetTransform(), 64.0f));
    engine::GameObject* level = Placed(scene, ui, "UILevel", root);
    level->AddComponent<UILevel>()->SetLevelLabel(Text(scene, "LevelLabel", level->GetTransform(), 64.0f));
    engine::GameObject* strip = Placed(scene, ui, "UILevelControl", root);
    auto* left = scene.CreateGameObject("LeftEnv", &strip->GetTransform())->AddComponent<engine::Image>();
    engine::RectTransform::Ensure(left->GetGameObject()).SetSizeDelta({90.0f, 90.0f});
    engine::GameObject* items = Stretch(scene, "LevelItems", strip->GetTransform());
    auto* right = scene.CreateGameObject("RightEnv", &strip->GetTransform())->AddComponent<engine::Image>();
    engine::RectTransform::Ensure(right->GetGameObject()).SetSizeDelta({90.0f, 90.0f});
    engine::Prefab itemTemplate("LevelItem", [](engine::GameObject& item) {
        engine::RectTransform::Ensure(item).SetSizeDelta({50.0f, 50.0f});
        engine::Scene& itemScene = item.GetScene();
        auto state = [&](const char* name, glm::vec4 color) {
            engine::GameObject* object = itemScene.CreateGameObject(name, &item.GetTransform());
            engine::RectTransform::Ensure(*object).SetSizeDelta({50.0f, 50.0f});
            object->AddComponent<engine::Image>()->SetColor(color);
            return object;
        };
        engine::GameObject* active = state("Passed", Green);
        engine::GameObject* inactive = state("Ahead", Grey);
        engine::GameObject* current = state("Current", Gold);
        item.AddComponent<LevelItem>()->SetStates(active, inactive, current);
    });
    strip->AddComponent<UILevelControl>()->SetSceneReferences(&content.Levels(), itemTemplate,
                                                              &items->GetTransform(), left, right);

    // The battle bar, shown from the battle start to its end.
    engine::GameObject* bar = Placed(scene, ui, "UIBattleBarHp", root);
    auto gauge = [&](const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec4 color,
                     int origin) {
        engine::GameObject* object = scene.CreateGameObject(name, &bar->GetTransform());
        engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta({-10.0f, 0.0f});
        auto* image = object->AddComponent<engine::Image>();
        image->SetColor(color);
        image->SetImageType(engine::Image::Type::Filled);
        image->SetFillOrigin(origin);
        image->SetRaycastTarget(false);
        return image;
    };
    engine::Image* myBar = gauge("MyHp", {0.0f, 0.0f}, {0.5f, 1.0f}, Blue, 1);
    engine::Image* enemyBar = gauge("EnemyHp", {0.5f, 0.0f}, {1.0f, 1.0f}, {0.85f, 0.25f, 0.2f, 1.0f}, 0);
    parts.battleBar = bar->AddComponent<UIBattleBarHp>();
    parts.battleBar->SetBars(enemyBar, myBar);
    bar->SetActive(false);

    // The lobby, with the tutorial backdrop among its controls.
    engine::GameObject* lobbyObject = Stretch(scene, "LobbyWindow", root);
    LobbyWindowScene lobby;
    engine::GameObject* back = Stretch(scene, "TutorBack", lobbyObject->GetTransform());
    back->AddComponent<engine::Image>()->SetColor(Dim);
    back->SetActive(false);
    lobby.tutorBack = back;
    auto buyButton = [&](const char* name, const char* caption, engine::Button*& button, engine::Label*& cost,
                         engine::GameObject*& normal, engine::GameObject*& free) {
        engine::GameObject* object = Placed(scene, ui, name, lobbyObject->GetTransform());
        button = ButtonOn(*object, Green);
        normal = Stretch(scene, "Default", object->GetTransform());
        Text(scene, "Caption", normal->GetTransform(), 48.0f, caption)
            ->GetRectTransform()
            .SetAnchoredPosition({0.0f, 40.0f});
        cost = Text(scene, "Cost", normal->GetTransform(), 56.0f);
        cost->GetRectTransform().SetAnchoredPosition({0.0f, -40.0f});
        free = Stretch(scene, "Free", object->GetTransform());
        free->AddComponent<engine::Image>()->SetColor(Blue);
        Text(scene, "Caption", free->GetTransform(), 44.0f, std::string(caption) + "\nFREE (video)");
    };
    buyButton(BuyMeleeButton, "MELEE", lobby.buyMeleeUnitButton, lobby.meleeUnitCostLabel,
              lobby.defaultMeleeGroup, lobby.freeMeleeGroup);
    buyButton(BuyRangeButton, "RANGE", lobby.buyRangeUnitButton, lobby.rangeUnitCostLabel,
              lobby.defaultRangeGroup, lobby.freeRangeGroup);
    engine::GameObject* start = Placed(scene, ui, StartButton, lobbyObject->GetTransform());
    lobby.startBattleButton = ButtonOn(*start, Gold);
    Text(scene, "Caption", start->GetTransform(), 72.0f, "FIGHT!");
    // The arrow holder is anchored at the lobby's bottom-left corner, so its position is the canvas
    // point it stands over.
    engine::GameObject* holder = Placed(scene, ui, "TutorArrowHolder", lobbyObject->GetTransform());
    engine::RectTransform::Ensure(*holder).SetPivot({0.5f, 0.5f});
    engine::GameObject* arrow = Stretch(scene, "TutorArrow", holder->GetTransform());
    lobby.tutorArrow = arrow->AddComponent<engine::Image>();
    lobby.tutorArrow->SetColor(Gold);
    lobby.tutorArrow->SetImageType(engine::Image::Type::Filled);
    lobby.tutorArrow->SetFillMethod(engine::Image::FillMethod::Vertical);
    lobby.tutorArrow->SetFillAmount(0.0f);
    lobby.tutorArrow->SetRaycastTarget(false);
    holder->SetActive(false);
    lobby.parentRect = lobbyObject->GetComponent<engine::RectTransform>();
    lobby.camera = camera;
    lobby.gridController = playerGrid;
    lobby.hpBar = bar;
    parts.lobby = lobbyObject->AddComponent<LobbyWindow>();
    parts.lobby->SetSceneReferences(lobby);
    if (tutorial != nullptr) {
        tutorial->SetTutorialBack(back);
    }
    // The HUD is drawn over the lobby, so the tutorial's shade never dims the balance or the level.
    for (engine::GameObject* hud : {balance, level, strip}) {
        hud->GetTransform().SetAsLastSibling();
    }

    // The result window over everything else.
    engine::GameObject* window = Placed(scene, ui, "WinWindow", root);
    WinWindowScene result;
    result.back = window->AddComponent<engine::Image>();
    result.back->SetColor(Panel);
    result.winBack = "winBack";
    result.looseBack = "looseBack";
    result.tween = window->AddComponent<engine::UITween>();
    result.tween->SetDuration(ui.windowTweenDuration);
    engine::GameObject* fx = Stretch(scene, "WinFx", window->GetTransform());
    fx->AddComponent<engine::Image>()->SetColor({1.0f, 0.85f, 0.3f, 0.15f});
    fx->GetComponent<engine::Image>()->SetRaycastTarget(false);
    result.winFx = fx;
    result.headerText = Text(scene, "Header",
                             Placed(scene, ui, "HeaderText", window->GetTransform())->GetTransform(), 110.0f);
    result.popupRewardLabel = Text(
        scene, "Reward", Placed(scene, ui, "PopupReward", window->GetTransform())->GetTransform(), 80.0f);
    engine::GameObject* wheelObject = Placed(scene, ui, "Wheel", window->GetTransform());
    std::vector<WheelSegment> segments;
    const float width = 1.0f / static_cast<float>(ui.wheelMultipliers.size());
    for (size_t i = 0; i < ui.wheelMultipliers.size(); ++i) {
        const std::string name = "Segment" + std::to_string(i);
        engine::GameObject* segment = scene.CreateGameObject(name, &wheelObject->GetTransform());
        engine::RectTransform& rect = engine::RectTransform::Ensure(*segment);
        rect.SetAnchors({width * static_cast<float>(i), 0.0f}, {width * static_cast<float>(i + 1), 1.0f});
        rect.SetSizeDelta({-12.0f, 0.0f});
        segment->AddComponent<engine::Image>()->SetColor(Grey);
        engine::GameObject* highlight = Stretch(scene, "Selected", segment->GetTransform());
        highlight->AddComponent<engine::Image>()->SetColor(Gold);
        highlight->SetActive(false);
        WheelSegment entry;
        entry.selectRoot = highlight;
        entry.text = Text(scene, "Multiplier", segment->GetTransform(), 64.0f);
        entry.multiplier = ui.wheelMultipliers[i];
        segments.push_back(entry);
    }
    auto* wheel = wheelObject->AddComponent<UIRvWheel>();
    wheel->changeDelay = ui.wheelChangeDelay;
    wheel->SetSegments(std::move(segments));
    result.rvWheel = wheel;
    engine::GameObject* claim = Placed(scene, ui, ClaimButton, window->GetTransform());
    result.claimButton = ButtonOn(*claim, Green);
    result.buttonRewardLabel = Text(scene, "Reward", claim->GetTransform(), 72.0f);
    engine::GameObject* noThanks = Placed(scene, ui, NoThanksButton, window->GetTransform());
    result.noThxButton = ButtonOn(*noThanks, Grey);
    Text(scene, "Caption", noThanks->GetTransform(), 48.0f, "No, thanks");
    parts.winWindow = window->AddComponent<WinWindow>();
    parts.winWindow->SetSceneReferences(result);
    window->SetActive(false);
    return parts;
}

}  // namespace game
