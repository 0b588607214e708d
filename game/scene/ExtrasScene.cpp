#include "game/scene/ExtrasScene.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/scene/ExtrasSceneLayout.h"
#include "game/scene/UiArt.h"
#include "game/scene/UiStyle.h"
#include "game/services/GameTexts.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/BonusPopup.h"
#include "game/ui/CheatMenuController.h"
#include "game/ui/CheatMenuOpener.h"
#include "game/ui/HideInBattle.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UnitSelector.h"

namespace game {

namespace {

const ArtPalette& Colors(const engine::Scene& scene) {
    return ArtPalette::Of(scene.GetEngine());
}

engine::RectTransform& Rect(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::Ensure(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::GameObject* Element(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                            glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::GameObject* object = scene.CreateGameObject(name, &parent.GetTransform());
    Rect(*object, anchor, position, size);
    return object;
}

// Covers the whole parent.
engine::GameObject* Stretched(engine::Scene& scene, const std::string& name, engine::GameObject& parent) {
    engine::GameObject* object = scene.CreateGameObject(name, &parent.GetTransform());
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return object;
}

engine::Image* AddImage(engine::GameObject& object, glm::vec4 color) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Label* AddText(engine::Scene& scene, engine::GameObject& parent, const std::string& text,
                       float fontSize) {
    engine::GameObject* object = Stretched(scene, parent.Name() + "Label", parent);
    auto* label = object->AddComponent<engine::Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    return label;
}

engine::Button* MakeButton(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& caption,
                           glm::vec4 color) {
    engine::GameObject* object = Element(scene, name, parent, anchor, position, size);
    UiStyle::AsButton(*AddImage(*object, color), color);
    auto* button = object->AddComponent<engine::Button>();
    if (!caption.empty()) {
        UiStyle::AsTitle(*AddText(scene, *object, caption, 60.0f));
    }
    return button;
}

engine::InputField* MakeField(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                              glm::vec2 position, glm::vec2 size, const std::string& placeholder) {
    engine::GameObject* object = Element(scene, name, parent, {0.5f, 0.5f}, position, size);
    AddImage(*object, Colors(scene).fieldBack);
    auto* field = object->AddComponent<engine::InputField>();
    engine::Label* text = AddText(scene, *object, "", 40.0f);
    text->SetColor(Colors(scene).fieldText);
    engine::GameObject* hint = Stretched(scene, name + "Placeholder", *object);
    auto* hintLabel = hint->AddComponent<engine::Label>();
    hintLabel->SetText(placeholder);
    hintLabel->SetFontSize(40.0f);
    hintLabel->SetColor(Colors(scene).fieldHint);
    field->SetTextComponent(text);
    field->SetPlaceholder(hintLabel);
    return field;
}

engine::UITween* AddTween(engine::GameObject& object, float duration) {
    auto* tween = object.AddComponent<engine::UITween>();
    tween->SetDuration(duration);
    return tween;
}

ToggleButton* MakeToggle(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                         glm::vec2 position, const ExtrasSceneLayout::Settings& layout) {
    engine::GameObject* object = Element(scene, name, parent, {0.5f, 0.5f}, position, layout.toggleSize);
    const glm::vec4 track = Colors(scene).toggleTrack;
    UiStyle::AsButton(*AddImage(*object, track), track);
    object->AddComponent<engine::Button>();
    // The switch says its state in words on the side the dot leaves free.
    engine::Label* state = AddText(scene, *object, "", 48.0f);
    UiStyle::AsTitle(*state);
    state->GetRectTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    state->GetRectTransform().SetSizeDelta({layout.toggleSize.x * 0.5f, layout.toggleSize.y});
    engine::GameObject* dot =
        Element(scene, name + "Dot", *object, {0.5f, 0.5f}, {layout.toggleOffX, 0.0f}, layout.dotSize);
    AddImage(*dot, layout.toggleOffColor)->SetRaycastTarget(false);
    dot->GetComponent<engine::Image>()->SetSprite(UiArt::Dot);
    auto* toggle = object->AddComponent<ToggleButton>();
    toggle->SetSceneReferences(&engine::RectTransform::Ensure(*dot), layout.toggleOnColor, layout.toggleOnX,
                               layout.switchAnimationSpeed, layout.toggleOffColor);
    toggle->SetStateLabel(state);
    return toggle;
}

void BuildSettings(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& hud,
                   const ExtrasSceneLayout::Settings& layout) {
    // A gear in the HUD's top bar, under every window.
    engine::Button* open = MakeButton(scene, ExtrasScene::SettingsButtonName, hud, layout.buttonAnchor,
                                      layout.buttonPosition, layout.buttonSize, "", Colors(scene).plain);
    engine::GameObject* gear = Stretched(scene, "SettingsIcon", open->GetGameObject());
    engine::RectTransform::Ensure(*gear).SetSizeDelta(-layout.buttonSize * 0.24f);
    AddImage(*gear, {1.0f, 1.0f, 1.0f, 1.0f})->SetRaycastTarget(false);
    gear->GetComponent<engine::Image>()->SetSprite(UiArt::Gear);
    open->GetGameObject().AddComponent<HideInBattle>();
    engine::GameObject* window = Stretched(scene, ExtrasScene::SettingsWindowName, canvas);
    // The dim backdrop takes every tap that misses the panel, so nothing below reacts.
    AddImage(*window, Colors(scene).dimmer);
    engine::GameObject* panel =
        Element(scene, "SettingsPanel", *window, {0.5f, 0.5f}, {0.0f, 0.0f}, layout.panelSize);
    UiStyle::AsPanel(*AddImage(*panel, Colors(scene).panel), Colors(scene).panel);
    engine::UITween* tween = AddTween(*panel, layout.tweenDuration);
    engine::GameObject* title =
        Element(scene, "SettingsTitle", *panel, {0.5f, 1.0f}, {0.0f, -80.0f}, {layout.panelSize.x, 120.0f});
    UiStyle::AsTitle(*AddText(scene, *title, GameTexts::Get("settings.title"), 100.0f));

    const float left = -layout.panelSize.x * 0.25f;
    const float right = layout.panelSize.x * 0.25f;
    engine::GameObject* sound =
        Element(scene, "SoundCaption", *panel, {0.5f, 0.5f}, {left, 200.0f}, {360.0f, 90.0f});
    AddText(scene, *sound, GameTexts::Get("settings.sound"), 52.0f);
    ToggleButton* soundToggle = MakeToggle(scene, "SoundToggle", *panel, {right, 200.0f}, layout);
    engine::GameObject* vibration =
        Element(scene, "VibrationCaption", *panel, {0.5f, 0.5f}, {left, 90.0f}, {360.0f, 90.0f});
    AddText(scene, *vibration, GameTexts::Get("settings.vibration"), 52.0f);
    ToggleButton* vibrationToggle = MakeToggle(scene, "VibrationToggle", *panel, {right, 90.0f}, layout);
    engine::GameObject* language =
        Element(scene, "LanguageCaption", *panel, {0.5f, 0.5f}, {left, -20.0f}, {360.0f, 90.0f});
    AddText(scene, *language, GameTexts::Get("settings.language"), 52.0f);
    // The language names itself; a tap moves to the next one and builds the scene again in it.
    engine::Button* languageButton =
        MakeButton(scene, ExtrasScene::LanguageButtonName, *panel, {0.5f, 0.5f}, {right - 40.0f, -20.0f},
                   {layout.toggleSize.x + 140.0f, layout.toggleSize.y}, "", Colors(scene).plain);
    AddText(scene, languageButton->GetGameObject(), GameTexts::Current().name, 44.0f);
    // Text size and reduced motion: a tap moves to the next choice and builds the scene again with it.
    auto choiceRow = [&](const char* name, const std::string& caption, float y, const std::string& value) {
        engine::GameObject* row =
            Element(scene, std::string(name) + "Caption", *panel, {0.5f, 0.5f}, {left, y}, {360.0f, 90.0f});
        AddText(scene, *row, caption, 52.0f);
        engine::Button* button =
            MakeButton(scene, name, *panel, {0.5f, 0.5f}, {right - 40.0f, y},
                       {layout.toggleSize.x + 140.0f, layout.toggleSize.y}, "", Colors(scene).plain);
        AddText(scene, button->GetGameObject(), value, 44.0f);
        return button;
    };
    engine::Button* textSizeButton =
        choiceRow(ExtrasScene::TextSizeButtonName, GameTexts::Get("settings.textSize"), -130.0f,
                  std::to_string(User::TextSize()) + "%");
    engine::Button* motionButton =
        choiceRow(ExtrasScene::ReducedMotionButtonName, GameTexts::Get("settings.reducedMotion"), -240.0f,
                  GameTexts::Get(User::ReducedMotion() ? "settings.on" : "settings.off"));

    SettingsWindowScene links;
    links.backButton = MakeButton(scene, "SettingsBackButton", *panel, {0.5f, 0.0f}, {0.0f, 90.0f},
                                  {360.0f, 110.0f}, GameTexts::Get("settings.back"), Colors(scene).accept);
    links.closeButton = MakeButton(scene, "SettingsCloseButton", *panel, {1.0f, 1.0f}, {-60.0f, -60.0f},
                                   {90.0f, 90.0f}, "X", Colors(scene).plain);
    links.tween = tween;
    links.soundToggle = soundToggle;
    links.vibrationToggle = vibrationToggle;
    auto* settings = window->AddComponent<SettingsWindow>();
    settings->SetSceneReferences(links);
    window->SetActive(false);

    open->AddListener(settings, [settings] { settings->Show(); });
    languageButton->AddListener(settings, [settings] {
        const std::vector<std::string>& codes = GameTexts::LanguageCodes();
        auto at = std::find(codes.begin(), codes.end(), GameTexts::Current().code);
        User::SetLanguage(at == codes.end() || at + 1 == codes.end() ? codes.front() : *(at + 1));
        settings->GetEngine().GetSceneManager().LoadScene(settings->GetScene().Name());
    });
    textSizeButton->AddListener(settings, [settings] {
        const int size = User::TextSize();
        User::SetTextSize(size >= 150 ? 100 : size + 25);
        settings->GetEngine().GetSceneManager().LoadScene(settings->GetScene().Name());
    });
    motionButton->AddListener(settings, [settings] {
        User::SetReducedMotion(!User::ReducedMotion());
        settings->GetEngine().GetSceneManager().LoadScene(settings->GetScene().Name());
    });
}

BonusPopup* BuildBonusPopup(engine::Scene& scene, engine::GameObject& canvas,
                            const ExtrasSceneLayout::Bonus& layout) {
    engine::GameObject* root = Stretched(scene, ExtrasScene::BonusPopupName, canvas);
    AddImage(*root, Colors(scene).dimmer);
    engine::GameObject* panel =
        Element(scene, "BonusPanel", *root, {0.5f, 0.5f}, {0.0f, 0.0f}, layout.popupSize);
    UiStyle::AsPanel(*AddImage(*panel, Colors(scene).panel), Colors(scene).panel);
    engine::UITween* tween = AddTween(*panel, layout.tweenDuration);
    engine::GameObject* title =
        Element(scene, "BonusTitle", *panel, {0.5f, 1.0f}, {0.0f, -90.0f}, {layout.popupSize.x, 130.0f});
    UiStyle::AsTitle(*AddText(scene, *title, GameTexts::Get("bonus.title"), 120.0f));
    engine::GameObject* value =
        Element(scene, "BonusRewardValue", *panel, {0.5f, 0.5f}, {0.0f, 60.0f}, {layout.popupSize.x, 140.0f});
    BonusPopupScene links;
    links.tween = tween;
    links.rewardValueLabel = AddText(scene, *value, "0", 110.0f);
    UiStyle::AsMoney(*links.rewardValueLabel);
    links.claimButton = MakeButton(scene, "BonusClaimButton", *panel, {0.5f, 0.0f}, {0.0f, 230.0f},
                                   {420.0f, 130.0f}, GameTexts::Get("bonus.claim"), Colors(scene).accept);
    links.noTHXButton = MakeButton(scene, "BonusNoThanksButton", *panel, {0.5f, 0.0f}, {0.0f, 90.0f},
                                   {360.0f, 100.0f}, GameTexts::Get("bonus.noThanks"), Colors(scene).plain);
    auto* popup = root->AddComponent<BonusPopup>();
    popup->SetSceneReferences(links);
    root->SetActive(false);
    return popup;
}

BonusDinoControll* BuildRunner(engine::Scene& scene, engine::Camera& camera, engine::GameObject& canvas,
                               BonusPopup* popup, const ExtrasSceneLayout::Bonus& layout) {
    // The finger's area covers the canvas with no size of its own, so the pointer's anchored position
    // (from the bottom-left corner) is the runner's point on the canvas.
    engine::GameObject* area = Stretched(scene, "BonusFingerArea", canvas);
    engine::GameObject* finger =
        Element(scene, "BonusFinger", *area, {0.0f, 0.0f}, {0.0f, 0.0f}, layout.fingerSize);
    engine::RectTransform& fingerRect = engine::RectTransform::Ensure(*finger);
    fingerRect.SetPivot({0.5f, 0.0f});
    AddImage(*finger, Colors(scene).runnerFinger)->SetRaycastTarget(false);
    AddText(scene, *finger, GameTexts::Get("bonus.tap"), 48.0f);
    finger->SetActive(false);

    engine::GameObject* endPoint = scene.CreateGameObject("BonusRunnerEnd");
    endPoint->GetTransform().SetPosition(layout.end);

    engine::GameObject* runner = scene.CreateGameObject(ExtrasScene::BonusRunnerName);
    runner->GetTransform().SetPosition(layout.start);
    const glm::vec3 heading = layout.end - layout.start;
    if (glm::dot(heading, heading) > 1e-8f) {
        runner->GetTransform().SetRotation(engine::LookRotation(glm::normalize(heading)));
    }
    runner->AddComponent<engine::BoxCollider>(layout.colliderCenter, layout.colliderSize);
    engine::RenderAssets& assets = engine::RenderAssets::Of(scene.GetEngine());
    int index = 0;
    for (const ExtrasSceneLayout::ModelPart& part : layout.model) {
        engine::GameObject* piece =
            scene.CreateGameObject("BonusRunnerPart" + std::to_string(index++), &runner->GetTransform());
        piece->GetTransform().SetLocalPosition(part.position);
        auto* renderer = piece->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(assets.BoxMesh(part.size));
        renderer->SetColor(part.color);
    }
    auto* dino = runner->AddComponent<BonusDinoControll>();
    BonusDinoControllScene links;
    links.endPoint = &endPoint->GetTransform();
    links.speed = layout.speed;
    links.bonusPopup = popup;
    links.bonusFingerUI = &fingerRect;
    links.parentRect = &engine::RectTransform::Ensure(*area);
    links.camera = &camera;
    dino->SetSceneReferences(links);
    // Idle until a run starts, so it cannot be tapped before.
    runner->SetActive(false);
    return dino;
}

void BuildCheatMenu(engine::Scene& scene, BonusDinoControll* runner, const ExtrasSceneLayout& layout) {
    // Its own canvas: the panel draws over everything, and its hidden opener lies under everything, so
    // any real control in that corner keeps its taps.
    auto* top = scene.CreateGameObject("DeveloperCanvas")->AddComponent<engine::Canvas>();
    top->SetSortingOrder(layout.sortingOrder + 100);
    auto* bottom = scene.CreateGameObject("DeveloperOpenerCanvas")->AddComponent<engine::Canvas>();
    bottom->SetSortingOrder(-100);

    engine::GameObject* panel = Element(scene, ExtrasScene::CheatMenuName, top->GetGameObject(), {0.5f, 1.0f},
                                        {0.0f, -330.0f}, {1000.0f, 420.0f});
    AddImage(*panel, {glm::vec3(Colors(scene).panel), 0.9f});
    const glm::vec2 wide{300.0f, 100.0f};
    CheatMenuControllerScene links;
    links.addAllyUnit = MakeButton(scene, "CheatAddAllyButton", *panel, {0.5f, 0.5f}, {-330.0f, 140.0f}, wide,
                                   "Add ally", Colors(scene).plain);
    links.addEnemyUnit = MakeButton(scene, "CheatAddEnemyButton", *panel, {0.5f, 0.5f}, {0.0f, 140.0f}, wide,
                                    "Add enemy", Colors(scene).plain);
    links.clearAllUnitButton = MakeButton(scene, "CheatClearButton", *panel, {0.5f, 0.5f}, {330.0f, 140.0f},
                                          wide, "Clear all", Colors(scene).plain);
    links.goldField = MakeField(scene, "CheatGoldField", *panel, {-170.0f, 20.0f}, {620.0f, 100.0f}, "Coins");
    links.goldButton = MakeButton(scene, "CheatGoldButton", *panel, {0.5f, 0.5f}, {330.0f, 20.0f}, wide,
                                  "Set coins", Colors(scene).accept);
    engine::Button* bonusRun = MakeButton(scene, "CheatBonusRunButton", *panel, {0.5f, 0.5f},
                                          {-330.0f, -110.0f}, wide, "Bonus run", Colors(scene).plain);
    engine::Button* close = MakeButton(scene, "CheatCloseButton", *panel, {0.5f, 0.5f}, {330.0f, -110.0f},
                                       wide, "Close", Colors(scene).plain);

    engine::GameObject* selectorObject = Element(scene, ExtrasScene::UnitSelectorName, top->GetGameObject(),
                                                 {0.5f, 1.0f}, {0.0f, -680.0f}, {1000.0f, 240.0f});
    AddImage(*selectorObject, Colors(scene).panel);
    engine::InputField* name = MakeField(scene, "UnitSelectorField", *selectorObject, {-170.0f, 50.0f},
                                         {620.0f, 100.0f}, "Unit name");
    engine::Button* apply = MakeButton(scene, "UnitSelectorApply", *selectorObject, {0.5f, 0.5f},
                                       {330.0f, 50.0f}, wide, "Add", Colors(scene).accept);
    engine::Button* closeSelector =
        MakeButton(scene, "UnitSelectorClose", *selectorObject, {0.5f, 0.5f}, {330.0f, -70.0f},
                   {300.0f, 90.0f}, "Close", Colors(scene).plain);
    auto* selector = selectorObject->AddComponent<UnitSelector>();
    selector->SetSceneReferences(apply, closeSelector, name);
    links.unitSelector = selector;
    auto* controller = panel->AddComponent<CheatMenuController>();
    controller->SetSceneReferences(links);

    const int reward = layout.bonus.developerReward;
    bonusRun->AddListener(runner, [runner, reward] {
        if (runner->CanStart()) {
            runner->Activate(reward);
        }
    });
    close->AddListener(panel, [panel, selectorObject] {
        selectorObject->SetActive(false);
        panel->SetActive(false);
    });
    selectorObject->SetActive(false);
    panel->SetActive(false);

    engine::GameObject* opener = Element(scene, ExtrasScene::CheatMenuOpenerName, bottom->GetGameObject(),
                                         {0.0f, 1.0f}, {0.0f, 0.0f}, layout.cheatMenu.openerSize);
    engine::RectTransform::Ensure(*opener).SetPivot({0.0f, 1.0f});
    // Invisible, but it still catches the taps.
    AddImage(*opener, {0.0f, 0.0f, 0.0f, 0.0f});
    auto* hidden = opener->AddComponent<engine::Button>();
    opener->AddComponent<CheatMenuOpener>()->SetSceneReferences(hidden, panel, layout.cheatMenu.openTaps,
                                                                layout.cheatMenu.openWindow);
}

}  // namespace

BonusDinoControll* ExtrasScene::Build(engine::Scene& scene, engine::Camera& camera,
                                      const ExtrasSceneLayout& layout, engine::Transform& hud) {
    auto* canvas = scene.CreateGameObject("ExtrasCanvas")->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(layout.sortingOrder);
    engine::GameObject& root = canvas->GetGameObject();
    // The finger goes under the windows, so an open pop-up covers it.
    engine::GameObject* fingerLayer = Stretched(scene, "BonusFingerLayer", hud.GetGameObject());
    BuildSettings(scene, root, hud.GetGameObject(), layout.settings);
    BonusPopup* popup = BuildBonusPopup(scene, root, layout.bonus);
    BonusDinoControll* runner = BuildRunner(scene, camera, *fingerLayer, popup, layout.bonus);
    if (layout.cheatMenu.enabled) {
        BuildCheatMenu(scene, runner, layout);
    }
    return runner;
}

}  // namespace game
