/*
 * Builds the drone's whole object tree in code and then wires it together. The world objects come
 * first (tap ground, drone with two models, launch points and trails, end point, aim ring), then
 * the button and tutorial on a canvas of their own, then the upgrade window. The pointers gathered
 * on the way go into two link structs, handed to the controller and the tutor at the end, because
 * the two refer to each other and to objects made after them. The caller gets back the root of the
 * controls, left hidden, and the window.
 */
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
#include "game/content/ArtPalette.h"
#include "game/content/GameContent.h"
#include "game/content/UnitService.h"
#include "game/drone/BayaktarUpgradeWindow.h"
#include "game/drone/BayractarTutor.h"
#include "game/drone/BayraktartController.h"
#include "game/drone/DroneReadyGlow.h"
#include "game/scene/DroneSceneLayout.h"
#include "game/services/GameTexts.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"
#include "game/units/GameUnit.h"

namespace game {

namespace {

// Looks the rocket up in the content by the layout rocket's name and falls back to the layout's
// own. The fallback is the address of the argument, not a copy, so the layout has to outlive
// whoever keeps the pointer.
const ProjectileTemplate* Rocket(const GameContent& content, const ProjectileTemplate& scene) {
    const ProjectileTemplate* designed = content.FindProjectile(scene.name);
    return designed != nullptr ? designed : &scene;
}

// The model hangs under the drone and moves with it. A null kind still yields a scaled but empty
// object, so the controller's model links are filled even when the content has no such unit.
engine::GameObject* Model(engine::Scene& scene, const char* name, engine::GameObject& drone, const Unit* kind,
                          glm::vec3 scale) {
    engine::GameObject* model = scene.CreateGameObject(name, &drone.GetTransform());
    model->GetTransform().SetLocalScale(scale);
    if (kind != nullptr) {
        GameUnit::Build(scene, *kind, model->GetTransform());
    }
    return model;
}

}  // namespace

// The context's layout, content and ui are dereferenced without a check and must be set. The
// camera, battle manager and event system are just passed on.
DroneSceneObjects DroneScene::Build(engine::Scene& scene, const DroneSceneContext& context) {
    const DroneSceneLayout& layout = *context.layout;
    const GameContent& content = *context.content;
    const Unit* droneUnit = content.FindUnit(UnitService::BayraktarName);

    // The battlefield's floor, so a tap between units still aims the strike.
    engine::GameObject* ground = scene.CreateGameObject("StrikeGround");
    ground->AddComponent<engine::BoxCollider>(layout.groundCenter, layout.groundSize);

    engine::GameObject* drone = scene.CreateGameObject("Bayraktar");
    drone->GetTransform().SetPosition(layout.restPosition);
    // The controller is added early so that the glow and the tutor can be given its pointer, but
    // it has no references of its own until SetSceneReferences near the end.
    auto* controller = drone->AddComponent<BayraktartController>();
    // Both models are built from the same unit and differ in name and scale alone. Both are left
    // active here; the controller receives the pair.
    engine::GameObject* model1 = Model(scene, "Model1", *drone, droneUnit, layout.baseModelScale);
    engine::GameObject* model2 = Model(scene, "Model2", *drone, droneUnit, layout.upgradedModelScale);
    std::vector<engine::Transform*> launchPoints;
    // The points keep the layout's order, which matters because a point's index is also the index
    // of the rocket it fires.
    for (size_t i = 0; i < layout.launchPoints.size(); ++i) {
        engine::GameObject* point =
            scene.CreateGameObject("LaunchPoint" + std::to_string(i), &drone->GetTransform());
        point->GetTransform().SetLocalPosition(layout.launchPoints[i]);
        launchPoints.push_back(&point->GetTransform());
    }
    std::vector<engine::TrailRenderer*> trails;
    // The layout may list no trail points, and then the controller gets an empty list. The ribbons
    // start disabled, so the resting drone draws none.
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
    // The layout gives just the height. The ring starts over the origin in x and z.
    aim->GetTransform().SetPosition({0.0f, layout.aimHeight, 0.0f});
    engine::RenderAssets& registry = engine::RenderAssets::Of(scene.GetEngine());
    {
        engine::GameObject* picture = scene.CreateGameObject("Sprite", &aim->GetTransform());
        // The quarter turn lays the picture flat on the ground. It sits on a child so that the aim
        // object itself stays unrotated and can be moved by position alone.
        picture->GetTransform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));
        auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
        renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
        // The ring is as wide as the strike: whoever stands inside it is hit.
        const float radius = content.Config().bayraktaraueDamageDistance;
        // The size is a diameter, so a damage distance of 3 gives a ring 6 by 6. A distance of
        // zero or less would draw nothing useful, and the layout's aimSize is taken instead.
        renderer->SetSize(glm::vec2(radius > 0.0f ? 2.0f * radius : layout.aimSize));
        renderer->SetColor(ArtPalette::Of(scene.GetEngine()).droneAim);
        renderer->SetSprite(registry.FindSprite(DroneScene::AimSpriteName));
    }

    // The battle controls and the tutorial.
    const UiKit kit(scene);
    const ArtPalette& colors = kit.Colors();
    engine::GameObject* hud = kit.Child("DroneCanvas", context.ui->GetTransform());
    hud->AddComponent<engine::Canvas>();
    // This object holds the drone's controls and is switched as a whole. The tutorial hangs beside
    // it, directly under the canvas, so hiding the controls does not deactivate the tutorial.
    engine::GameObject* uiBayraktart = kit.Stretched("UIBayraktart", hud->GetTransform());
    engine::GameObject* uiRoot = kit.Element("BayraktarUI", uiBayraktart->GetTransform(), layout.button);
    // Anchored to all four edges of the button with a fifth of its size added, so the glow reaches
    // past the face: a button 300 wide gets a glow 360 wide, 30 more on either side.
    engine::GameObject* backLight = kit.Element("BayraktarBackLight", uiRoot->GetTransform(), {0.0f, 0.0f},
                                                {1.0f, 1.0f}, {0.0f, 0.0f}, layout.button.size * 0.2f);
    kit.Icon(*backLight, UiArt::DroneGlow, colors.droneGold);
    auto* glow = backLight->AddComponent<DroneReadyGlow>();
    engine::GameObject* buttonObject = kit.Stretched(ButtonName, uiRoot->GetTransform());
    kit.Icon(*buttonObject, UiArt::DroneButton, colors.dronePanel, true);
    auto* button = buttonObject->AddComponent<engine::Button>();
    // The charge fills the round face from the bottom; the drone and the rockets ready sit on it.
    engine::GameObject* barObject = kit.Stretched("BayraktarBar", buttonObject->GetTransform());
    engine::Image* bar = kit.Icon(*barObject, UiArt::DroneBar, colors.droneCharge);
    bar->SetImageType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Vertical);
    // The icon is half the button's size and sits a little above the middle to make room for the
    // counter. On a face 200 high it spans 74 to 174 from the bottom, while the counter's box
    // takes the lowest 80.
    engine::GameObject* icon = kit.Element("BayraktarIcon", buttonObject->GetTransform(), {0.5f, 0.5f},
                                           {0.0f, layout.button.size.y * 0.12f}, layout.button.size * 0.5f);
    kit.Icon(*icon, UiArt::DroneIcon);
    engine::GameObject* valueObject = kit.Element("BayraktarValue", buttonObject->GetTransform(),
                                                  {0.0f, 0.0f}, {1.0f, 0.4f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Starting text; the label itself goes to the controller as uiValue.
    engine::Label* value = kit.Text(*valueObject, "0/2", 64.0f);
    value->SetFont(UiKit::TitleFont);
    engine::GameObject* tutorObject = kit.Stretched("BayractarTutor", hud->GetTransform());
    auto* tutor = tutorObject->AddComponent<BayractarTutor>();
    // The tutorial's text on a plate of its own, below the armies and beside the drone button.
    engine::GameObject* title = kit.Element("BayraktarTitle", tutorObject->GetTransform(), layout.title);
    kit.Icon(*title, UiArt::Plate, colors.droneTitlePlate)->SetImageType(engine::Image::Type::Sliced);
    engine::GameObject* titleText = kit.Stretched("BayraktarTitleText", title->GetTransform());
    // On a stretched rectangle a negative size delta is a margin: 25 at the left and right, 15 at
    // the top and bottom, which keeps the text off the plate's border.
    engine::RectTransform::Ensure(*titleText).SetSizeDelta({-50.0f, -30.0f});
    kit.Text(*titleText, GameTexts::Get("drone.tutorial"), 72.0f)->SetFont(UiKit::TitleFont);
    // The plate and the finger start hidden and are handed to the tutor, while the tutor's own
    // object stays active.
    title->SetActive(false);
    engine::GameObject* finger = kit.Element("BayraktarFinger", tutorObject->GetTransform(), layout.finger);
    kit.Icon(*finger, UiArt::Hand);
    // The game's pointing hand, its fingertip (the picture's top middle) on the enemy.
    finger->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1.0f});
    finger->SetActive(false);

    // The upgrade offer.
    BayaktarUpgradeWindow* window = BayaktarUpgradeWindow::Build(
        kit, context.ui->GetTransform(), layout.window, layout.windowTweenDuration, context.battleManager);

    BayraktartControllerScene droneLinks;
    droneLinks.endTransform = &end->GetTransform();
    droneLinks.rocketTemplate = Rocket(content, layout.baseRocket);
    droneLinks.model2Rocket = Rocket(content, layout.upgradedRocket);
    droneLinks.camera = context.camera;
    // The link is to the aim's parent object, not its picture, so moving or hiding it carries the
    // flat ring along.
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
    // The top face of the ground collider: a centre at y -0.5 with a height of 1 gives 0. Derived
    // from the same box that taps hit, so the two cannot drift apart.
    droneLinks.groundHeight = layout.groundCenter.y + layout.groundSize.y * 0.5f;
    // Comes after the last link is filled in. A new link has to be set above this call.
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

    // Hidden last, once everything below it is built and linked. The returned pointer lets the
    // caller show it.
    uiBayraktart->SetActive(false);
    return {uiBayraktart, window};
}

}  // namespace game
