/*
 * Builds the settings window, the bonus pop-up, the bonus runner with its finger, and the cheat
 * menu when the layout enables it. The order follows the links: the pop-up exists before the
 * runner that refers to it, and the runner before the menu that is given it. The windows share a
 * canvas of their own, while the finger lives on the HUD and the runner in the world.
 */
#include "game/scene/ExtrasScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/scene/ExtrasSceneLayout.h"
#include "game/services/GameTexts.h"
#include "game/services/UiKit.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/BonusPopup.h"
#include "game/ui/CheatMenuController.h"
#include "game/ui/SettingsWindow.h"

namespace game {

namespace {

// Makes the finger, the end point and the runner's body, then hands their pointers to the
// component in one struct. The returned component sits on an inactive object.
BonusDinoControll* BuildRunner(const UiKit& kit, engine::Camera& camera, engine::Transform& canvas,
                               BonusPopup* popup, const ExtrasSceneLayout::Bonus& layout) {
    engine::Scene& scene = kit.GetScene();
    // The finger's area covers the canvas with no size of its own, so the pointer's anchored position
    // (from the bottom-left corner) is the runner's point on the canvas.
    engine::GameObject* area = kit.Stretched("BonusFingerArea", canvas);
    engine::GameObject* finger =
        kit.Element("BonusFinger", area->GetTransform(), {0.0f, 0.0f}, {0.0f, 0.0f}, layout.fingerSize);
    engine::RectTransform& fingerRect = engine::RectTransform::Ensure(*finger);
    // With the pivot at the bottom middle, the finger stands above the runner's point instead of
    // covering it.
    fingerRect.SetPivot({0.5f, 0.0f});
    kit.Fill(*finger, kit.Colors().runnerFinger, false);
    kit.TextIn("BonusFingerLabel", finger->GetTransform(), GameTexts::Get("bonus.tap"), 48.0f);
    finger->SetActive(false);

    // An object of its own and not a child of the runner, or the goal would move along with it.
    engine::GameObject* endPoint = scene.CreateGameObject("BonusRunnerEnd");
    endPoint->GetTransform().SetPosition(layout.end);

    engine::GameObject* runner = scene.CreateGameObject(ExtrasScene::BonusRunnerName);
    runner->GetTransform().SetPosition(layout.start);
    const glm::vec3 heading = layout.end - layout.start;
    // Normalising a zero vector would give an invalid rotation. The test is on the squared length,
    // so a path shorter than 0.0001 leaves the runner at its default rotation.
    if (glm::dot(heading, heading) > 1e-8f) {
        runner->GetTransform().SetRotation(engine::LookRotation(glm::normalize(heading)));
    }
    // One box for the whole runner; the parts below carry meshes and no colliders, so changing the
    // model does not change where a tap lands.
    runner->AddComponent<engine::BoxCollider>(layout.colliderCenter, layout.colliderSize);
    engine::RenderAssets& assets = engine::RenderAssets::Of(scene.GetEngine());
    int index = 0;
    for (const ExtrasSceneLayout::ModelPart& part : layout.model) {
        // Parts are placed relative to the runner and follow its heading. The running index keeps
        // their names distinct.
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
    // This has to be the finger's own parent, since the finger's anchored position is measured in
    // that rectangle.
    links.parentRect = &engine::RectTransform::Ensure(*area);
    links.camera = &camera;
    dino->SetSceneReferences(links);
    // Idle until a run starts, so it cannot be tapped before.
    runner->SetActive(false);
    return dino;
}

}  // namespace

BonusDinoControll* ExtrasScene::Build(engine::Scene& scene, engine::Camera& camera,
                                      const ExtrasSceneLayout& layout, engine::Transform& hud) {
    const UiKit kit(scene);
    engine::Transform& root = kit.Canvas("ExtrasCanvas", nullptr, layout.sortingOrder)->GetTransform();
    // The finger goes under the windows, so an open pop-up covers it.
    engine::GameObject* fingerLayer = kit.Stretched("BonusFingerLayer", hud);
    // Takes both canvases because the window and the lobby button that opens it belong on
    // different ones.
    SettingsWindow::Build(kit, root, hud, layout.settings);
    BonusPopup* popup = BonusPopup::Build(kit, root, layout.bonus.popupSize, layout.bonus.tweenDuration);
    BonusDinoControll* runner = BuildRunner(kit, camera, fingerLayer->GetTransform(), popup, layout.bonus);
    // When disabled, no menu object is created at all; the runner is built and returned either
    // way.
    if (layout.cheatMenu.enabled) {
        CheatMenuController::Build(kit, layout.cheatMenu, layout.sortingOrder, runner,
                                   layout.bonus.developerReward);
    }
    return runner;
}

}  // namespace game
