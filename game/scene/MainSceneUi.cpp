#include "game/scene/MainSceneUi.h"

#include <string>
#include <vector>

#include "engine/ui/AspectPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/content/GameContent.h"
#include "game/scene/MainSceneLayout.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"
#include "game/ui/CoinFlyer.h"
#include "game/ui/LevelItem.h"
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
    const ArtPalette& colors = kit.Colors();
    MainSceneUiParts parts;
    parts.canvas = scene.CreateGameObject("Canvas");
    parts.canvas->AddComponent<engine::Canvas>()->SetUpright(true);
    engine::Transform& root = parts.canvas->GetTransform();

    // The HUD's top bar: the balance on a plate with its coin, the level and under it the strip of the
    // environment's levels.
    engine::GameObject* balance = kit.Placed("UIBalance", hud);
    kit.Panel(*balance, colors.plate, false);
    engine::Label* balanceLabel = kit.TextIn("BalanceLabel", balance->GetTransform(), "", 60.0f);
    kit.AsMoney(*balanceLabel);
    balance->AddComponent<UIBalance>()->SetBalanceLabel(balanceLabel);
    // Coins coming in fly to it as a "+N", over the rest of the HUD.
    engine::GameObject* flyers = kit.Stretched("CoinFlyers", hud);
    balance->AddComponent<CoinFlyer>()->SetScene(balance->GetComponent<engine::RectTransform>(),
                                                 flyers->GetComponent<engine::RectTransform>(),
                                                 [kit](engine::Label& label) { kit.AsMoney(label); });
    engine::GameObject* level = kit.Placed("UILevel", hud);
    // Beside the board there is no top bar under the level: it gets a plate of its own there, so it
    // reads on snow as well as on grass.
    kit.Panel(*level, colors.plate, false);
    level->GetComponent<engine::AspectPlacement>()->SetHiddenWhenTall(true);
    engine::Label* levelLabel = kit.TextIn("LevelLabel", level->GetTransform(), "", 84.0f);
    kit.AsTitle(*levelLabel);
    level->AddComponent<UILevel>()->SetLevelLabel(levelLabel);
    engine::GameObject* strip = kit.Placed("UILevelControl", hud);
    const float stripHeight = ui.At("UILevelControl").size.y;
    auto environment = [&](const char* name) {
        engine::GameObject* object = kit.Child(name, strip->GetTransform());
        auto* image = object->AddComponent<engine::Image>();
        engine::RectTransform::Ensure(*object).SetSizeDelta(glm::vec2(stripHeight));
        return image;
    };
    engine::Image* left = environment("LeftEnv");
    engine::Image* right = environment("RightEnv");
    // One dot per level of the block between the two environment pictures, laid out in a row: passed
    // levels green, the current one a larger gold dot, the ones ahead grey.
    strip->AddComponent<engine::HorizontalLayout>()->SetSpacing(10.0f);
    const float dot = stripHeight * 0.55f;
    engine::Prefab itemTemplate("LevelItem", [dot, colors](engine::GameObject& item) {
        engine::RectTransform::Ensure(item).SetSizeDelta(glm::vec2(dot));
        const UiKit itemKit(item.GetScene());
        auto state = [&](const char* name, glm::vec4 color, float size) {
            engine::GameObject* object = itemKit.Child(name, item.GetTransform());
            engine::RectTransform::Ensure(*object).SetSizeDelta(glm::vec2(size));
            itemKit.Icon(*object, UiArt::Dot, color, true);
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
    engine::GameObject* bar = kit.Placed("UIBattleBarHp", root);
    kit.Panel(*bar, colors.plate, false);
    auto gauge = [&](const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec4 color,
                     int origin) {
        engine::GameObject* object =
            kit.Element(name, bar->GetTransform(), anchorMin, anchorMax, {0.0f, 0.0f}, {-12.0f, -12.0f});
        engine::Image* image = kit.Fill(*object, color, false);
        image->SetImageType(engine::Image::Type::Filled);
        image->SetFillOrigin(origin);
        return image;
    };
    engine::Image* myBar = gauge("MyHp", {0.0f, 0.0f}, {0.5f, 1.0f}, colors.ally, 1);
    engine::Image* enemyBar = gauge("EnemyHp", {0.5f, 0.0f}, {1.0f, 1.0f}, colors.enemy, 0);
    parts.battleBar = bar->AddComponent<UIBattleBarHp>();
    parts.battleBar->SetBars(enemyBar, myBar);
    bar->SetActive(false);

    // The lobby, with the tutorial backdrop among its controls, and the result window on its own layer.
    parts.lobby = LobbyWindow::Build(kit, root, camera, playerGrid, bar, tutorial);
    parts.winWindow = WinWindow::Build(
        kit, {ui.wheelMultipliers, ui.wheelChangeDelay, ui.windowTweenDuration}, ResultOrder);
    return parts;
}

}  // namespace game
