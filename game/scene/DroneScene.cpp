#include "game/scene/DroneScene.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/content/ArtPalette.h"
#include "game/content/GameContent.h"
#include "game/content/UnitService.h"
#include "game/drone/BayaktarUpgradeWindow.h"
#include "game/drone/BayractarTutor.h"
#include "game/drone/BayraktartController.h"
#include "game/drone/DroneReadyGlow.h"
#include "game/scene/DroneSceneLayout.h"
#include "game/scene/UiArt.h"
#include "game/scene/UiStyle.h"
#include "game/services/GameTexts.h"
#include "game/units/GameUnit.h"

namespace game {

namespace {

// The window comes over the battle HUD.
constexpr int UpgradeCanvasOrder = 10;
const glm::vec4 White{1.0f};

engine::RectTransform& Element(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                               glm::vec2 position, glm::vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::Ensure(object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::GameObject* Child(engine::Scene& scene, const char* name, engine::GameObject& parent) {
    return scene.CreateGameObject(name, &parent.GetTransform());
}

// Fills its parent.
engine::GameObject* Stretched(engine::Scene& scene, const char* name, engine::GameObject& parent) {
    engine::GameObject* object = Child(scene, name, parent);
    Element(*object, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return object;
}

engine::GameObject* Placed(engine::Scene& scene, const char* name, engine::GameObject& parent,
                           const DroneSceneLayout::Element& layout) {
    engine::GameObject* object = Child(scene, name, parent);
    Element(*object, layout.anchor, layout.anchor, layout.position, layout.size);
    return object;
}

engine::Image* AddImage(engine::GameObject& object, const char* sprite, glm::vec4 color, bool raycast) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

engine::Label* AddLabel(engine::GameObject& object, std::string text, float size) {
    auto* label = object.AddComponent<engine::Label>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    return label;
}

// A window button in the game's one style; `icon` goes before the caption (the video mark of a claim
// that plays a video).
engine::Button* AddButton(engine::Scene& scene, const char* name, engine::GameObject& parent,
                          glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& text,
                          const char* icon = nullptr) {
    engine::GameObject* object = Child(scene, name, parent);
    Element(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    UiStyle::AsButton(*AddImage(*object, "", color, true), color);
    auto* button = object->AddComponent<engine::Button>();
    engine::Label* caption = AddLabel(*Stretched(scene, "Text", *object), text, 72.0f);
    UiStyle::AsTitle(*caption);
    if (icon != nullptr) {
        caption->SetIcon(icon);
    }
    return button;
}

const ProjectileTemplate* Rocket(const GameContent& content, const ProjectileTemplate& scene) {
    const ProjectileTemplate* designed = content.FindProjectile(scene.name);
    return designed != nullptr ? designed : &scene;
}

engine::GameObject* Model(engine::Scene& scene, const char* name, engine::GameObject& drone, const Unit* kind,
                          glm::vec3 scale) {
    engine::GameObject* model = Child(scene, name, drone);
    model->GetTransform().SetLocalScale(scale);
    if (kind != nullptr) {
        GameUnit::Build(scene, *kind, model->GetTransform());
    }
    return model;
}

}  // namespace

DroneSceneObjects DroneScene::Build(engine::Scene& scene, const DroneSceneContext& context) {
    const DroneSceneLayout& layout = *context.layout;
    const GameContent& content = *context.content;
    const Unit* droneUnit = content.FindUnit(UnitService::BayraktarName);

    // The battlefield's floor, so a tap between units still aims the strike.
    engine::GameObject* ground = scene.CreateGameObject("StrikeGround");
    ground->AddComponent<engine::BoxCollider>(layout.groundCenter, layout.groundSize);

    engine::GameObject* drone = scene.CreateGameObject("Bayraktar");
    drone->GetTransform().SetPosition(layout.restPosition);
    auto* controller = drone->AddComponent<BayraktartController>();
    engine::GameObject* model1 = Model(scene, "Model1", *drone, droneUnit, layout.baseModelScale);
    engine::GameObject* model2 = Model(scene, "Model2", *drone, droneUnit, layout.upgradedModelScale);
    std::vector<engine::Transform*> launchPoints;
    for (size_t i = 0; i < layout.launchPoints.size(); ++i) {
        engine::GameObject* point =
            scene.CreateGameObject("LaunchPoint" + std::to_string(i), &drone->GetTransform());
        point->GetTransform().SetLocalPosition(layout.launchPoints[i]);
        launchPoints.push_back(&point->GetTransform());
    }
    std::vector<engine::TrailRenderer*> trails;
    for (size_t i = 0; i < layout.trailPoints.size(); ++i) {
        engine::GameObject* point =
            scene.CreateGameObject("Trail" + std::to_string(i), &drone->GetTransform());
        point->GetTransform().SetLocalPosition(layout.trailPoints[i]);
        auto* trail = point->AddComponent<engine::TrailRenderer>();
        trail->SetWidth(layout.trailWidth);
        trail->SetTime(layout.trailTime);
        trail->SetEnabled(false);
        trails.push_back(trail);
    }
    engine::GameObject* end = scene.CreateGameObject("BayraktarEnd");
    end->GetTransform().SetPosition(layout.endPosition);

    engine::GameObject* aim = scene.CreateGameObject("BayraktarAim");
    aim->GetTransform().SetPosition({0.0f, layout.aimHeight, 0.0f});
    engine::RenderAssets& registry = engine::RenderAssets::Of(scene.GetEngine());
    {
        engine::GameObject* picture = Child(scene, "Sprite", *aim);
        picture->GetTransform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));
        auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
        renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
        // The ring is as wide as the strike: whoever stands inside it is hit.
        const float radius = content.Config().bayraktaraueDamageDistance;
        renderer->SetSize(glm::vec2(radius > 0.0f ? 2.0f * radius : layout.aimSize));
        renderer->SetColor(ArtPalette::Of(scene.GetEngine()).droneAim);
        renderer->SetSprite(registry.FindSprite(DroneScene::AimSpriteName));
    }

    // The battle controls and the tutorial.
    engine::GameObject* hud = scene.CreateGameObject("DroneCanvas", &context.ui->GetTransform());
    hud->AddComponent<engine::Canvas>();
    engine::GameObject* uiBayraktart = Stretched(scene, "UIBayraktart", *hud);
    engine::GameObject* uiRoot = Placed(scene, "BayraktarUI", *uiBayraktart, layout.button);
    engine::GameObject* backLight = Child(scene, "BayraktarBackLight", *uiRoot);
    Element(*backLight, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, layout.button.size * 0.2f);
    const ArtPalette& colors = ArtPalette::Of(scene.GetEngine());
    AddImage(*backLight, "droneBackLight", colors.droneGold, false);
    auto* glow = backLight->AddComponent<DroneReadyGlow>();
    engine::GameObject* buttonObject = Stretched(scene, ButtonName, *uiRoot);
    AddImage(*buttonObject, "droneButton", colors.dronePanel, true);
    auto* button = buttonObject->AddComponent<engine::Button>();
    // The charge fills the round face from the bottom; the drone and the rockets ready sit on it.
    engine::GameObject* barObject = Stretched(scene, "BayraktarBar", *buttonObject);
    engine::Image* bar = AddImage(*barObject, "droneBar", colors.droneCharge, false);
    bar->SetImageType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Vertical);
    engine::GameObject* icon = Child(scene, "BayraktarIcon", *buttonObject);
    Element(*icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, layout.button.size.y * 0.12f},
            layout.button.size * 0.5f);
    AddImage(*icon, "droneIcon", White, false);
    engine::GameObject* valueObject = Child(scene, "BayraktarValue", *buttonObject);
    Element(*valueObject, {0.0f, 0.0f}, {1.0f, 0.4f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    engine::Label* value = AddLabel(*valueObject, "0/2", 64.0f);
    value->SetFont("title");
    engine::GameObject* tutorObject = Stretched(scene, "BayractarTutor", *hud);
    auto* tutor = tutorObject->AddComponent<BayractarTutor>();
    // The tutorial's text on a plate of its own, below the armies and beside the drone button.
    engine::GameObject* title = Placed(scene, "BayraktarTitle", *tutorObject, layout.title);
    AddImage(*title, "plate", colors.droneTitlePlate, false)->SetImageType(engine::Image::Type::Sliced);
    engine::GameObject* titleText = Stretched(scene, "BayraktarTitleText", *title);
    engine::RectTransform::Ensure(*titleText).SetSizeDelta({-50.0f, -30.0f});
    AddLabel(*titleText, GameTexts::Get("drone.tutorial"), 72.0f)->SetFont("title");
    title->SetActive(false);
    engine::GameObject* finger = Placed(scene, "BayraktarFinger", *tutorObject, layout.finger);
    AddImage(*finger, UiArt::Hand, White, false);
    // The game's pointing hand, its fingertip (the picture's top middle) on the enemy.
    finger->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1.0f});
    finger->SetActive(false);

    // The upgrade offer.
    engine::GameObject* offerCanvas =
        scene.CreateGameObject("DroneUpgradeCanvas", &context.ui->GetTransform());
    offerCanvas->AddComponent<engine::Canvas>()->SetSortingOrder(UpgradeCanvasOrder);
    engine::GameObject* windowObject = Stretched(scene, "BayaktarUpgradeWindow", *offerCanvas);
    // The dim back takes the taps that would reach the board.
    AddImage(*windowObject, "", colors.dimmer, true);
    auto* tween = windowObject->AddComponent<engine::UITween>();
    tween->SetDuration(layout.windowTweenDuration);
    auto* window = windowObject->AddComponent<BayaktarUpgradeWindow>();
    // The result window's look: a panel under a gold band with the title in the display face, the claim
    // in the yes colour with the video mark (it plays a video), the decline neutral.
    engine::GameObject* panel = Placed(scene, "Panel", *windowObject, layout.window);
    AddImage(*panel, UiArt::WinBack, White, true)->SetImageType(engine::Image::Type::Sliced);
    const glm::vec2 panelSize = layout.window.size;
    engine::GameObject* heading = Child(scene, "Title", *panel);
    Element(*heading, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -120.0f}, {panelSize.x, 140.0f});
    engine::Label* headingLabel = AddLabel(*heading, GameTexts::Get("drone.upgradeTitle"), 110.0f);
    UiStyle::AsTitle(*headingLabel);
    engine::GameObject* text = Child(scene, "Text", *panel);
    Element(*text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 80.0f}, {panelSize.x * 0.9f, 300.0f});
    AddLabel(*text, GameTexts::Get("drone.upgradeText"), 60.0f);
    engine::Button* claim =
        AddButton(scene, ClaimName, *panel, {0.0f, -panelSize.y * 0.5f + 300.0f}, {560.0f, 170.0f},
                  colors.accept, GameTexts::Get("drone.claim"), UiArt::VideoMark);
    engine::Button* decline = AddButton(scene, NoThanksName, *panel, {0.0f, -panelSize.y * 0.5f + 110.0f},
                                        {440.0f, 110.0f}, colors.plain, GameTexts::Get("drone.noThanks"));
    windowObject->SetActive(false);

    BayraktartControllerScene droneLinks;
    droneLinks.endTransform = &end->GetTransform();
    droneLinks.rocketTemplate = Rocket(content, layout.baseRocket);
    droneLinks.model2Rocket = Rocket(content, layout.upgradedRocket);
    droneLinks.camera = context.camera;
    droneLinks.aimSprite = aim;
    droneLinks.uiValue = value;
    droneLinks.uiValueBar = bar;
    droneLinks.backLight = backLight;
    droneLinks.trails = trails;
    droneLinks.launchPoints = launchPoints;
    droneLinks.tutor = tutor;
    droneLinks.model1 = model1;
    droneLinks.model2 = model2;
    droneLinks.uiRoot = uiRoot;
    droneLinks.bayracktarButton = button;
    glow->SetController(controller);
    droneLinks.battleManager = context.battleManager;
    droneLinks.eventSystem = context.eventSystem;
    droneLinks.groundHeight = layout.groundCenter.y + layout.groundSize.y * 0.5f;
    controller->SetSceneReferences(droneLinks);

    BayractarTutorScene tutorLinks;
    tutorLinks.timeScaleValue = layout.tutorTimeScale;
    tutorLinks.finger = finger->GetComponent<engine::RectTransform>();
    tutorLinks.uiBayraktarRoot = uiBayraktart;
    tutorLinks.title = title;
    tutorLinks.parentRect = tutorObject->GetComponent<engine::RectTransform>();
    tutorLinks.bayraktartController = controller;
    tutorLinks.battleManager = context.battleManager;
    tutor->SetSceneReferences(tutorLinks);

    BayaktarUpgradeWindowScene windowLinks;
    windowLinks.tween = tween;
    windowLinks.claimButton = claim;
    windowLinks.noTHXButton = decline;
    windowLinks.battleManager = context.battleManager;
    window->SetSceneReferences(windowLinks);

    uiBayraktart->SetActive(false);
    return {uiBayraktart, window};
}

}  // namespace game
