#include "game/scene/MainSceneUi.h"

#include <string>
#include <vector>

#include "engine/ui/AspectPlacement.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/content/ArtPalette.h"
#include "game/content/GameContent.h"
#include "game/scene/MainSceneLayout.h"
#include "game/scene/UiArt.h"
#include "game/scene/UiStyle.h"
#include "game/services/GameTexts.h"
#include "game/ui/CoinFlyer.h"
#include "game/ui/LevelItem.h"
#include "game/ui/LobbyWindow.h"
#include "game/ui/TutorHand.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIBalance.h"
#include "game/ui/UIBattleBarHp.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelControl.h"
#include "game/ui/UIRvWheel.h"
#include "game/ui/WinWindow.h"

namespace game {

namespace {

engine::GameObject* Stretch(engine::Scene& scene, const char* name, engine::Transform& parent) {
    engine::GameObject* object = scene.CreateGameObject(name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return object;
}

// A control placed by its rect in ui.json.
engine::GameObject* Placed(engine::Scene& scene, const MainSceneUiLayout& ui, const char* name,
                           engine::Transform& parent, const char* objectName = nullptr) {
    const MainSceneUiLayout::Rect& at = ui.At(name);
    engine::GameObject* object = scene.CreateGameObject(objectName != nullptr ? objectName : name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors(at.anchor, at.anchor);
    rect.SetPivot(at.anchor);
    rect.SetAnchoredPosition(at.position);
    rect.SetSizeDelta(at.size);
    if (at.wideAnchor.has_value()) {
        object->AddComponent<engine::AspectPlacement>()->SetWide(*at.wideAnchor, at.widePosition,
                                                                 at.wideSize);
    }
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

// A caption in the display face, moved off the middle of its parent by `offset`.
engine::Label* Title(engine::Scene& scene, const char* name, engine::Transform& parent, float fontSize,
                     std::string text, glm::vec2 offset) {
    engine::Label* label = Text(scene, name, parent, fontSize, std::move(text));
    UiStyle::AsTitle(*label);
    label->GetRectTransform().SetAnchoredPosition(offset);
    return label;
}

engine::Button* ButtonOn(engine::GameObject& object, glm::vec4 color) {
    UiStyle::AsButton(*object.AddComponent<engine::Image>(), color);
    return object.AddComponent<engine::Button>();
}

}  // namespace

engine::Transform& MainSceneUi::BuildHudCanvas(engine::Scene& scene, const MainSceneLayout& layout) {
    engine::GameObject* hud = scene.CreateGameObject("HudCanvas");
    auto* hudCanvas = hud->AddComponent<engine::Canvas>();
    hudCanvas->SetSortingOrder(HudOrder);
    // The HUD is as large in points on a landscape screen as on the same screen upright.
    hudCanvas->SetUpright(true);
    // The bar runs across the top whatever the window's width; its height is the layout's.
    engine::GameObject* bar = scene.CreateGameObject("TopBar", &hud->GetTransform());
    engine::RectTransform& rect = engine::RectTransform::Ensure(*bar);
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({0.0f, layout.ui.At("TopBar").size.y});
    auto* plate = bar->AddComponent<engine::Image>();
    plate->SetColor(ArtPalette::Of(scene.GetEngine()).topBar);
    plate->SetRaycastTarget(false);
    // On a wide screen the board reaches the top edge and the HUD stands in the corners beside it.
    bar->AddComponent<engine::AspectPlacement>()->SetHiddenWhenWide(true);
    return hud->GetTransform();
}

MainSceneUiParts MainSceneUi::Build(engine::Scene& scene, const GameContent& content,
                                    const MainSceneLayout& layout, engine::Camera* camera,
                                    GridController* playerGrid, TutorialController* tutorial,
                                    engine::Transform& hud) {
    const MainSceneUiLayout& ui = layout.ui;
    const ArtPalette& colors = ArtPalette::Of(scene.GetEngine());
    MainSceneUiParts parts;
    parts.canvas = scene.CreateGameObject("Canvas");
    parts.canvas->AddComponent<engine::Canvas>()->SetUpright(true);
    engine::Transform& root = parts.canvas->GetTransform();

    // The HUD's top bar: the balance on a plate with its coin, the level and under it the strip of the
    // environment's levels.
    engine::GameObject* balance = Placed(scene, ui, "UIBalance", hud);
    UiStyle::AsPanel(*balance->AddComponent<engine::Image>(), colors.plate);
    balance->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::Label* balanceLabel = Text(scene, "BalanceLabel", balance->GetTransform(), 60.0f);
    UiStyle::AsMoney(*balanceLabel);
    balance->AddComponent<UIBalance>()->SetBalanceLabel(balanceLabel);
    // Coins coming in fly to it as a "+N", over the rest of the HUD.
    engine::GameObject* flyers = Stretch(scene, "CoinFlyers", hud);
    balance->AddComponent<CoinFlyer>()->SetScene(balance->GetComponent<engine::RectTransform>(),
                                                 flyers->GetComponent<engine::RectTransform>(),
                                                 [](engine::Label& label) { UiStyle::AsMoney(label); });
    engine::GameObject* level = Placed(scene, ui, "UILevel", hud);
    // Beside the board there is no top bar under the level: it gets a plate of its own there, so it
    // reads on snow as well as on grass.
    UiStyle::AsPanel(*level->AddComponent<engine::Image>(), colors.plate);
    level->GetComponent<engine::Image>()->SetRaycastTarget(false);
    level->GetComponent<engine::AspectPlacement>()->SetHiddenWhenTall(true);
    engine::Label* levelLabel = Text(scene, "LevelLabel", level->GetTransform(), 84.0f);
    UiStyle::AsTitle(*levelLabel);
    level->AddComponent<UILevel>()->SetLevelLabel(levelLabel);
    engine::GameObject* strip = Placed(scene, ui, "UILevelControl", hud);
    const float stripHeight = ui.At("UILevelControl").size.y;
    auto* left = scene.CreateGameObject("LeftEnv", &strip->GetTransform())->AddComponent<engine::Image>();
    engine::RectTransform::Ensure(left->GetGameObject()).SetSizeDelta(glm::vec2(stripHeight));
    auto* right = scene.CreateGameObject("RightEnv", &strip->GetTransform())->AddComponent<engine::Image>();
    engine::RectTransform::Ensure(right->GetGameObject()).SetSizeDelta(glm::vec2(stripHeight));
    // One dot per level of the block between the two environment pictures, laid out in a row: passed
    // levels green, the current one a larger gold dot, the ones ahead grey.
    strip->AddComponent<engine::HorizontalLayout>()->SetSpacing(10.0f);
    const float dot = stripHeight * 0.55f;
    engine::Prefab itemTemplate("LevelItem", [dot, colors](engine::GameObject& item) {
        engine::RectTransform::Ensure(item).SetSizeDelta(glm::vec2(dot));
        engine::Scene& itemScene = item.GetScene();
        auto state = [&](const char* name, glm::vec4 color, float size) {
            engine::GameObject* object = itemScene.CreateGameObject(name, &item.GetTransform());
            engine::RectTransform::Ensure(*object).SetSizeDelta(glm::vec2(size));
            auto* image = object->AddComponent<engine::Image>();
            image->SetSprite(UiArt::Dot);
            image->SetColor(color);
            return object;
        };
        engine::GameObject* active = state("Passed", colors.accept, dot);
        engine::GameObject* inactive = state("Ahead", colors.plain, dot * 0.8f);
        engine::GameObject* current = state("Current", colors.gold, dot * 1.4f);
        item.AddComponent<LevelItem>()->SetStates(active, inactive, current);
    });
    strip->AddComponent<UILevelControl>()->SetSceneReferences(&content.Levels(), itemTemplate,
                                                              &strip->GetTransform(), left, right);

    // The battle bar between the top bar and the enemy grid, shown from the battle start to its end:
    // the player's gauge fills from the middle to the left, the enemy's to the right, each in its
    // army's colour.
    engine::GameObject* bar = Placed(scene, ui, "UIBattleBarHp", root);
    UiStyle::AsPanel(*bar->AddComponent<engine::Image>(), colors.plate);
    bar->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto gauge = [&](const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec4 color,
                     int origin) {
        engine::GameObject* object = scene.CreateGameObject(name, &bar->GetTransform());
        engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta({-12.0f, -12.0f});
        auto* image = object->AddComponent<engine::Image>();
        image->SetColor(color);
        image->SetImageType(engine::Image::Type::Filled);
        image->SetFillOrigin(origin);
        image->SetRaycastTarget(false);
        return image;
    };
    engine::Image* myBar = gauge("MyHp", {0.0f, 0.0f}, {0.5f, 1.0f}, colors.ally, 1);
    engine::Image* enemyBar = gauge("EnemyHp", {0.5f, 0.0f}, {1.0f, 1.0f}, colors.enemy, 0);
    parts.battleBar = bar->AddComponent<UIBattleBarHp>();
    parts.battleBar->SetBars(enemyBar, myBar);
    bar->SetActive(false);

    // The lobby, with the tutorial backdrop among its controls.
    engine::GameObject* lobbyObject = Stretch(scene, "LobbyWindow", root);
    LobbyWindowScene lobby;
    engine::GameObject* back = Stretch(scene, "TutorBack", lobbyObject->GetTransform());
    back->AddComponent<engine::Image>()->SetColor(colors.lobbyDimmer);
    back->SetActive(false);
    lobby.tutorBack = back;
    auto buyButton = [&](const char* name, const std::string& caption, engine::Button*& button,
                         engine::Label*& cost, engine::GameObject*& normal, engine::GameObject*& free) {
        engine::GameObject* object = Placed(scene, ui, name, lobbyObject->GetTransform());
        button = ButtonOn(*object, colors.accept);
        // The caption and the line under it each keep to their own band of the button, so larger text
        // shrinks back inside it rather than running into the other line.
        auto band = [](engine::Label& label, float middle, float height) {
            engine::RectTransform& rect = label.GetRectTransform();
            rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
            rect.SetSizeDelta({0.0f, height});
            rect.SetAnchoredPosition({0.0f, middle});
        };
        normal = Stretch(scene, "Default", object->GetTransform());
        band(*Title(scene, "Caption", normal->GetTransform(), 64.0f, caption, {0.0f, 40.0f}), 40.0f, 84.0f);
        cost = Text(scene, "Cost", normal->GetTransform(), 56.0f);
        band(*cost, -42.0f, 80.0f);
        UiStyle::AsMoney(*cost);
        // Not affordable: the same unit for a video.
        free = Stretch(scene, "Free", object->GetTransform());
        UiStyle::AsButton(*free->AddComponent<engine::Image>(), colors.free);
        band(*Title(scene, "Caption", free->GetTransform(), 64.0f, caption, {0.0f, 40.0f}), 40.0f, 84.0f);
        engine::Label* video =
            Text(scene, "Video", free->GetTransform(), 52.0f, GameTexts::Get("lobby.free"));
        UiStyle::AsTitle(*video);
        video->SetIcon(UiArt::VideoMark);
        band(*video, -42.0f, 80.0f);
    };
    buyButton(BuyMeleeButton, GameTexts::Get("lobby.buyMelee"), lobby.buyMeleeUnitButton,
              lobby.meleeUnitCostLabel, lobby.defaultMeleeGroup, lobby.freeMeleeGroup);
    buyButton(BuyRangeButton, GameTexts::Get("lobby.buyRange"), lobby.buyRangeUnitButton,
              lobby.rangeUnitCostLabel, lobby.defaultRangeGroup, lobby.freeRangeGroup);
    engine::GameObject* start = Placed(scene, ui, StartButton, lobbyObject->GetTransform());
    lobby.startBattleButton = ButtonOn(*start, colors.gold);
    Title(scene, "Caption", start->GetTransform(), 110.0f, GameTexts::Get("lobby.fight"), {0.0f, 0.0f});
    // At the tutorial's button steps a pulsing hand points at the one button shown: FIGHT on a first
    // launch, then each buy button in its turn with a caption over it saying what it does (FIGHT's own
    // caption says it all, and a caption over it would cover the starting unit). Children of
    // the buttons, so they come over the shade with them; neither takes a tap.
    auto pointAt = [&](engine::GameObject& button, int stage, std::string words) {
        engine::GameObject* hand = Placed(scene, ui, "TutorHand", button.GetTransform());
        auto* handImage = hand->AddComponent<engine::Image>();
        handImage->SetSprite(UiArt::Hand);
        handImage->SetRaycastTarget(false);
        auto* pointer = hand->AddComponent<TutorHand>();
        pointer->SetStage(stage);
        if (words.empty()) {
            return;
        }
        engine::GameObject* caption = scene.CreateGameObject("TutorCaption", &button.GetTransform());
        engine::RectTransform& rect = engine::RectTransform::Ensure(*caption);
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetPivot({0.5f, 0.0f});
        rect.SetAnchoredPosition({0.0f, 24.0f});
        rect.SetSizeDelta({640.0f, 90.0f});
        auto* label = caption->AddComponent<engine::Label>();
        label->SetFontSize(64.0f);
        label->SetText(std::move(words));
        UiStyle::AsTitle(*label);
        label->SetEnabled(false);
        pointer->SetCaption(label);
    };
    pointAt(*start, 0, "");
    pointAt(lobby.buyMeleeUnitButton->GetGameObject(), 1, GameTexts::Get("tutorial.buyMelee"));
    pointAt(lobby.buyRangeUnitButton->GetGameObject(), 4, GameTexts::Get("tutorial.buyRange"));
    // The arrow holder is anchored at the lobby's bottom-left corner, so its position is the canvas
    // point it stands over: the cell. The arrow hangs above it, clear of the unit and its bar, and
    // points down at them; its fill sweeps from its tail to its tip.
    engine::GameObject* holder = Placed(scene, ui, "TutorArrowHolder", lobbyObject->GetTransform());
    engine::RectTransform::Ensure(*holder).SetPivot({0.5f, 0.5f});
    engine::GameObject* arrow = Placed(scene, ui, "TutorArrow", holder->GetTransform());
    lobby.tutorArrow = arrow->AddComponent<engine::Image>();
    lobby.tutorArrow->SetSprite(UiArt::TutorArrow);
    lobby.tutorArrow->SetImageType(engine::Image::Type::Filled);
    lobby.tutorArrow->SetFillMethod(engine::Image::FillMethod::Vertical);
    lobby.tutorArrow->SetFillOrigin(1);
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

    // The result window on its own layer over the HUD: an opaque panel on a dimmer that covers the
    // screen and takes every tap around the panel.
    engine::GameObject* resultCanvas = scene.CreateGameObject("ResultCanvas");
    resultCanvas->AddComponent<engine::Canvas>()->SetSortingOrder(ResultOrder);
    engine::GameObject* window = Stretch(scene, "WinWindow", resultCanvas->GetTransform());
    window->AddComponent<engine::Image>()->SetColor(colors.dimmer);
    engine::GameObject* panel = Placed(scene, ui, "WinWindow", window->GetTransform(), "WinPanel");
    WinWindowScene result;
    result.back = panel->AddComponent<engine::Image>();
    // The backs carry their own colours.
    result.back->SetSprite(UiArt::WinBack);
    result.back->SetImageType(engine::Image::Type::Sliced);
    result.winBack = UiArt::WinBack;
    result.looseBack = UiArt::LooseBack;
    result.tween = panel->AddComponent<engine::UITween>();
    result.tween->SetDuration(ui.windowTweenDuration);
    engine::GameObject* fx = Placed(scene, ui, "WinFx", panel->GetTransform());
    auto* rays = fx->AddComponent<engine::Image>();
    rays->SetSprite(UiArt::Burst);
    rays->SetColor(colors.victoryRays);
    rays->SetRaycastTarget(false);
    result.winFx = fx;
    result.headerText =
        Text(scene, "Header", Placed(scene, ui, "HeaderText", panel->GetTransform())->GetTransform(), 160.0f);
    UiStyle::AsTitle(*result.headerText);
    // Why a battle nobody could finish ended: shown only when time ran out.
    result.timeUpText =
        Text(scene, "TimeUp", Placed(scene, ui, "TimeUpText", panel->GetTransform())->GetTransform(), 48.0f);
    UiStyle::AsTitle(*result.timeUpText);
    result.timeUpText->GetGameObject().SetActive(false);
    result.popupRewardLabel =
        Text(scene, "Reward", Placed(scene, ui, "PopupReward", panel->GetTransform())->GetTransform(), 96.0f);
    UiStyle::AsMoney(*result.popupRewardLabel);
    engine::GameObject* wheelObject = Placed(scene, ui, "Wheel", panel->GetTransform());
    std::vector<WheelSegment> segments;
    const float width = 1.0f / static_cast<float>(ui.wheelMultipliers.size());
    for (size_t i = 0; i < ui.wheelMultipliers.size(); ++i) {
        const std::string name = "Segment" + std::to_string(i);
        engine::GameObject* segment = scene.CreateGameObject(name, &wheelObject->GetTransform());
        engine::RectTransform& rect = engine::RectTransform::Ensure(*segment);
        rect.SetAnchors({width * static_cast<float>(i), 0.0f}, {width * static_cast<float>(i + 1), 1.0f});
        rect.SetSizeDelta({-14.0f, 0.0f});
        UiStyle::AsButton(*segment->AddComponent<engine::Image>(), colors.plain);
        engine::GameObject* highlight = Stretch(scene, "Selected", segment->GetTransform());
        UiStyle::AsButton(*highlight->AddComponent<engine::Image>(), colors.gold);
        highlight->SetActive(false);
        WheelSegment entry;
        entry.selectRoot = highlight;
        entry.text = Text(scene, "Multiplier", segment->GetTransform(), 84.0f);
        UiStyle::AsTitle(*entry.text);
        entry.multiplier = ui.wheelMultipliers[i];
        segments.push_back(entry);
    }
    auto* wheel = wheelObject->AddComponent<UIRvWheel>();
    wheel->changeDelay = ui.wheelChangeDelay;
    wheel->SetSegments(std::move(segments));
    result.rvWheel = wheel;
    Text(scene, "Hint", Placed(scene, ui, "WheelHint", panel->GetTransform())->GetTransform(), 44.0f,
         GameTexts::Get("result.wheelHint"));
    // The claim button says what it does: a video plays and pays the highlighted multiple.
    engine::GameObject* claim = Placed(scene, ui, ClaimButton, panel->GetTransform());
    result.claimButton = ButtonOn(*claim, colors.accept);
    result.claimCaption =
        Title(scene, "Caption", claim->GetTransform(), 84.0f, GameTexts::Get("result.claim"), {0.0f, 45.0f});
    result.claimCaption->SetIcon(UiArt::VideoMark);
    result.buttonRewardLabel = Text(scene, "Reward", claim->GetTransform(), 64.0f);
    result.buttonRewardLabel->GetRectTransform().SetAnchoredPosition({0.0f, -50.0f});
    UiStyle::AsMoney(*result.buttonRewardLabel);
    engine::GameObject* noThanks = Placed(scene, ui, NoThanksButton, panel->GetTransform());
    result.noThxButton = ButtonOn(*noThanks, colors.plain);
    Title(scene, "Caption", noThanks->GetTransform(), 60.0f, GameTexts::Get("result.noThanks"), {0.0f, 0.0f});
    parts.winWindow = window->AddComponent<WinWindow>();
    parts.winWindow->SetSceneReferences(result);
    window->SetActive(false);
    return parts;
}

}  // namespace game
