#include "game/scene/MainSceneUi.h"

#include "engine/ui/AspectPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/content/GameContent.h"
#include "game/scene/MainSceneLayout.h"
#include "game/services/UiKit.h"
#include "game/ui/LobbyWindow.h"
#include "game/ui/UIBalance.h"
#include "game/ui/UIBattleBarHp.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelControl.h"
#include "game/ui/WinWindow.h"

namespace game {

engine::Transform& MainSceneUi::BuildHudCanvas(engine::Scene& scene, const MainSceneLayout& layout) {
    const UiKit kit(scene);
    engine::Canvas* hudCanvas = kit.Canvas("HudCanvas", nullptr, HudOrder);
    engine::GameObject* hud = &hudCanvas->GetGameObject();
    // The HUD is as large in points on a landscape screen as on the same screen upright.
    hudCanvas->SetUpright(true);
    // The bar runs across the top whatever the window's width; its height is the layout's.
    engine::GameObject* bar = kit.Element("TopBar", hud->GetTransform(), {0.0f, 1.0f}, {1.0f, 1.0f},
                                          {0.0f, 0.0f}, {0.0f, layout.ui.At("TopBar").size.y});
    engine::RectTransform::Ensure(*bar).SetPivot({0.5f, 1.0f});
    kit.Fill(*bar, kit.Colors().topBar, false);
    // On a wide screen the board reaches the top edge and the HUD stands in the corners beside it.
    bar->AddComponent<engine::AspectPlacement>()->SetHiddenWhenWide(true);
    return hud->GetTransform();
}

MainSceneUiParts MainSceneUi::Build(engine::Scene& scene, const GameContent& content,
                                    const MainSceneLayout& layout, engine::Camera* camera,
                                    GridController* playerGrid, TutorialController* tutorial,
                                    engine::Transform& hud) {
    const MainSceneUiLayout& ui = layout.ui;
    const UiKit kit(scene, &ui.rects);
    MainSceneUiParts parts;
    parts.canvas = scene.CreateGameObject("Canvas");
    parts.canvas->AddComponent<engine::Canvas>()->SetUpright(true);
    engine::Transform& root = parts.canvas->GetTransform();

    // The HUD's top bar: the balance on a plate with its coin, the level and under it the strip of the
    // environment's levels; the battle bar between the top bar and the enemy grid, shown from the
    // battle start to its end.
    UIBalance::Build(kit, hud);
    UILevel::Build(kit, hud);
    UILevelControl::Build(kit, hud, &content.Levels());
    parts.battleBar = UIBattleBarHp::Build(kit, root);

    // The lobby, with the tutorial backdrop among its controls, and the result window on its own layer.
    parts.lobby =
        LobbyWindow::Build(kit, root, camera, playerGrid, &parts.battleBar->GetGameObject(), tutorial);
    parts.winWindow = WinWindow::Build(
        kit, {ui.wheelMultipliers, ui.wheelChangeDelay, ui.windowTweenDuration}, ResultOrder);
    return parts;
}

}  // namespace game
