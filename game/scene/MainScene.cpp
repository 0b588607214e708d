#include "game/scene/MainScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CameraFitter.h"
#include "game/board/DeletingSell.h"
#include "game/board/Environnement.h"
#include "game/board/EnvironnementChangeControll.h"
#include "game/board/GridArrowHelper.h"
#include "game/board/GridController.h"
#include "game/board/InputProvider.h"
#include "game/board/MergeHelper.h"
#include "game/board/SimpleCameraMove.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleEffects.h"
#include "game/combat/MeleeUnit.h"
#include "game/combat/RangeUnit.h"
#include "game/combat/StatusBar.h"
#include "game/combat/VictoryCheer.h"
#include "game/content/ArtPalette.h"
#include "game/content/GameContent.h"
#include "game/content/UnitService.h"
#include "game/flow/BattleManager.h"
#include "game/flow/CustomInstaller.h"
#include "game/profile/User.h"
#include "game/scene/CollectionScene.h"
#include "game/scene/DroneScene.h"
#include "game/scene/EnvironmentScenery.h"
#include "game/scene/ExtrasScene.h"
#include "game/scene/GameArt.h"
#include "game/scene/MainSceneLayout.h"
#include "game/scene/MainSceneUi.h"
#include "game/services/AudioManager.h"
#include "game/services/GameTexts.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/IdleHintBand.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIBattleBarHp.h"
#include "game/ui/WinWindow.h"
#include "game/units/AssetsManager.h"
#include "game/units/ParticleManager.h"

namespace game {

namespace {

// The pose is relative to the parent: world values for the grids, which have none, but values in
// the player grid's space for the removal cell.
void Place(engine::Transform& transform, const MainSceneLayout::Pose& pose) {
    transform.SetLocalPosition(pose.position);
    transform.SetLocalRotation(engine::Euler(pose.rotation));
    transform.SetLocalScale(pose.scale);
}

// A cell's picture lies flat on the ground (the renderer draws sprites in the object's xy plane),
// sized in world units whatever the grid's scale.
engine::SpriteRenderer* AddFloorSprite(engine::GameObject& cell, glm::vec2 worldSize) {
    engine::GameObject* visual = cell.GetScene().CreateGameObject("Sprite", &cell.GetTransform());
    visual->GetTransform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));
    auto* renderer = visual->AddComponent<engine::SpriteRenderer>();
    renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
    const glm::vec3 scale = cell.GetTransform().LossyScale();
    // The sprite inherits the cell's scale, so the wanted world size is divided by it: 3 units
    // wide on a cell scaled by 1.5 gives a size of 2. Its height runs along the ground's z once
    // laid flat, hence scale.z. The scale is read right here, so the cell and its parents must be
    // placed before the call. The minimum of 1e-4 keeps a zero scale from dividing by zero.
    renderer->SetSize({worldSize.x / std::max(scale.x, 1e-4f), worldSize.y / std::max(scale.z, 1e-4f)});
    return renderer;
}

// Creates a grid object with one child per cell and appends the cells to the caller's list instead
// of giving them to the grid, so that the caller can still add to it; the player's side adds its
// removal cell that way. The caller must pass the list to SetSells itself.
GridController* BuildGrid(engine::Scene& scene, const char* name, const MainSceneLayout::Grid& layout,
                          glm::vec2 cellSpriteSize, std::vector<Sell*>& sells) {
    engine::GameObject* object = scene.CreateGameObject(name);
    Place(object->GetTransform(), layout.pose);
    auto* grid = object->AddComponent<GridController>();
    std::vector<engine::SpriteRenderer*> visuals;
    for (int index = 0; index < MainSceneLayout::Columns * MainSceneLayout::Rows; ++index) {
        engine::GameObject* cell =
            scene.CreateGameObject("Sell" + std::to_string(index), &object->GetTransform());
        // Cells run along a row first: with five columns, index 7 would be column 7 % 5 = 2 of row
        // 7 / 5 = 1. The index is also the cell's number and, as both callers start with an empty
        // list, its place in that list.
        cell->GetTransform().SetLocalPosition(
            {layout.columnsX[static_cast<size_t>(index % MainSceneLayout::Columns)], layout.cellY,
             layout.rowsZ[static_cast<size_t>(index / MainSceneLayout::Columns)]});
        auto* sell = cell->AddComponent<Sell>();
        sell->number = index;
        sell->SetSpriteRenderer(AddFloorSprite(*cell, cellSpriteSize));
        visuals.push_back(sell->GetSpriteRenderer());
        sells.push_back(sell);
    }
    grid->SetVisuals(std::move(visuals));
    return grid;
}

// How far above its cell a unit's badge and bar reach, in world units.
constexpr float BadgeHeight = 3.5f;

// Shown with the idle merge hint: a band across the field telling what to do, which lets every
// touch through to the board and the buttons.
engine::GameObject* BuildIdleOverlay(engine::Scene& scene, engine::Transform& parent, engine::Camera* camera,
                                     GridController* enemyGrid, GridController* playerGrid) {
    engine::GameObject* overlay = scene.CreateGameObject("AfkScreen", &parent);
    auto* canvas = overlay->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(5);
    engine::GameObject* band = scene.CreateGameObject("AfkBand", &overlay->GetTransform());
    engine::RectTransform& bandRect = engine::RectTransform::Ensure(*band);
    bandRect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    // In the gap between the two armies, clear of the units the hint points out, wherever the camera
    // shows that gap.
    bandRect.SetSizeDelta({0.0f, 100.0f});
    band->AddComponent<IdleHintBand>()->SetScene(camera, enemyGrid, playerGrid, BadgeHeight);
    auto* shade = band->AddComponent<engine::Image>();
    shade->SetColor(ArtPalette::Of(scene.GetEngine()).idleBand);
    shade->SetRaycastTarget(false);
    engine::GameObject* text = scene.CreateGameObject("AfkLabel", &band->GetTransform());
    engine::RectTransform& textRect = engine::RectTransform::Ensure(*text);
    textRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    textRect.SetSizeDelta({0.0f, 0.0f});
    auto* label = text->AddComponent<engine::Label>();
    label->SetText(GameTexts::Get("lobby.mergeHint"));
    label->SetFontSize(52.0f);
    label->SetColor(ArtPalette::Of(scene.GetEngine()).idleText);
    label->SetAlignment(engine::Label::Alignment::Center);
    return overlay;
}

// The floating damage numbers draw on a canvas of their own, under every window.
BattleEffects* BuildBattleEffects(engine::Scene& scene, engine::Transform& parent, engine::Camera* camera) {
    engine::GameObject* root = scene.CreateGameObject("BattleEffects", &parent);
    // One below the idle overlay's 5, so the hint band covers the numbers where both show.
    root->AddComponent<engine::Canvas>()->SetSortingOrder(4);
    engine::GameObject* area = scene.CreateGameObject("DamageNumbers", &root->GetTransform());
    engine::RectTransform& areaRect = engine::RectTransform::Ensure(*area);
    areaRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    areaRect.SetSizeDelta({0.0f, 0.0f});
    std::vector<engine::Label*> labels;
    for (int i = 0; i < 24; ++i) {
        engine::GameObject* number = scene.CreateGameObject("DamageNumber", &area->GetTransform());
        engine::RectTransform& rect = engine::RectTransform::Ensure(*number);
        // Anchored to the area's bottom-left corner, so a number's anchored position counts from
        // that corner; the area itself fills the canvas.
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetSizeDelta({220.0f, 70.0f});
        auto* label = number->AddComponent<engine::Label>();
        label->SetFontSize(58.0f);
        label->SetAlignment(engine::Label::Alignment::Center);
        labels.push_back(label);
    }
    auto* effects = root->AddComponent<BattleEffects>();
    effects->Setup(camera, &areaRect, labels);
    return effects;
}

template <class Fighter>
engine::Prefab FighterTemplate(const char* name, const MainSceneLayout& layout, AssetsManager* assets,
                               BattleEffects* effects) {
    const ParticleTemplate* merge = assets->GetParticle(layout.mergeParticle);
    const ParticleTemplate* buy = assets->GetParticle(layout.buyParticle);
    const glm::vec3 center = layout.unitColliderCenter;
    const glm::vec3 size = layout.unitColliderSize;
    const float radius = layout.unitNavigationRadius;
    return engine::Prefab(name, [merge, buy, center, size, radius, effects](engine::GameObject& root) {
        engine::Scene& scene = root.GetScene();
        auto* fighter = root.AddComponent<Fighter>();
        // The pick-up looks for the unit on the object its collider is on.
        root.AddComponent<engine::BoxCollider>(center, size);
        engine::GameObject* unitRoot = scene.CreateGameObject("UnitRoot", &root.GetTransform());
        engine::GameObject* bar = scene.CreateGameObject("StatusBar", &root.GetTransform());
        fighter->SetUnitRoot(&unitRoot->GetTransform());
        fighter->SetHealthBar(bar->AddComponent<StatusBar>());
        fighter->SetParticles(merge, buy);
        // The agent joins the crowd only once the battle starts; on the board the unit is dragged.
        auto* agent = root.AddComponent<engine::NavAgent>();
        agent->SetEnabled(false);
        agent->SetRadius(radius);
        // Ranged fighters never walk, so they plan no way around the others; walkers plan a little.
        agent->SetObstacleAvoidance(std::is_base_of_v<RangeUnit, Fighter> ? engine::NavAvoidance::None
                                                                          : engine::NavAvoidance::Low);
        fighter->SetNavigationAgent(agent);
        engine::GameObject* bombFx = scene.CreateGameObject("BombFx", &root.GetTransform());
        engine::GameObject* gibleFx = scene.CreateGameObject("GibleFx", &root.GetTransform());
        bombFx->SetActive(false);
        gibleFx->SetActive(false);
        fighter->SetHitEffects(bombFx, gibleFx);
        fighter->SetEffects(effects);
    });
}

}  // namespace

void MainScene::Build(engine::Scene& scene, const GameContent& content, const MainSceneLayout& layout) {
    GameTexts::SetCurrent(&layout.Language());
    engine::TweenManager::Of(scene.GetEngine()).SetReducedMotion(User::ReducedMotion());
    // Creation order is start order: the camera and the services first, then the battle manager, and
    // the units provider after it (its restore needs the grids the battle manager may have expanded).
    // The camera's framings are heights above the field, so it hangs from a rig on the ground.
    const float ground = layout.GroundHeight();
    engine::GameObject* rig = scene.CreateGameObject("CameraRig");
    rig->GetTransform().SetPosition({0.0f, ground, 0.0f});
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera", &rig->GetTransform());
    cameraObject->GetTransform().SetLocalPosition(layout.camera.position);
    cameraObject->GetTransform().SetRotation(engine::Euler(layout.camera.rotation));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetFieldOfView(layout.camera.fieldOfView);
    auto* fitter = cameraObject->AddComponent<CameraFitter>();
    fitter->Setup(camera, layout.camera.fieldOfView);
    auto* cameraMove = cameraObject->AddComponent<SimpleCameraMove>();
    cameraMove->SetDuration(layout.camera.moveDuration);

    engine::GameObject* services = scene.CreateGameObject("Services");
    auto* assets = services->AddComponent<AssetsManager>();
    // Before the scene looks its sprites, materials and colours up by name.
    GameArt::Register(content, engine::RenderAssets::Of(scene.GetEngine()));
    ArtPalette::Install(scene.GetEngine(), content.Art().palette);
    {
        // The scene's sprites by name; the renderer's registry gives them their pictures.
        engine::RenderAssets& registry = engine::RenderAssets::Of(scene.GetEngine());
        std::vector<AssetsManager::SpritePtr> sprites;
        for (const auto& name : layout.sprites) {
            AssetsManager::SpritePtr sprite = registry.FindSprite(name);
            if (!sprite) {
                engine::Sprite blank;
                blank.name = name;
                sprite = registry.RegisterSprite(std::move(blank));
            }
            sprites.push_back(std::move(sprite));
        }
        assets->SetSprites(std::move(sprites));
        std::vector<NamedMaterial> materials;
        for (const auto& name : layout.materials) {
            materials.push_back({name});
        }
        assets->SetMaterials(std::move(materials));
        std::vector<ParticleTemplate> particles;
        for (const auto& particle : layout.particles) {
            const engine::ParticleSettings look = particle.look;
            particles.push_back({particle.name,
                                 engine::Prefab(particle.name,
                                                [look](engine::GameObject& root) {
                                                    auto* system =
                                                        root.AddComponent<engine::ParticleSystem>();
                                                    system->Settings() = look;
                                                }),
                                 particle.duration});
        }
        assets->SetParticleSystems(std::move(particles));
        assets->SetNations(content.Nations());
    }
    auto* particleManager = services->AddComponent<ParticleManager>();
    // The win beat: the survivors cheer in the wait before the result window.
    services->AddComponent<VictoryCheer>();
    auto* unitService = services->AddComponent<UnitService>(content.Units());
    // On its own object: a second player destroys its object, and nothing else may go with it.
    auto* audio = scene.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    audio->SetGameSounds(layout.sounds);
    audio->SetAudioSourceTemplate(engine::Prefab(
        "AudioSource", [](engine::GameObject& root) { root.AddComponent<engine::AudioSource>(); }));
    auto* environnementChange = services->AddComponent<EnvironnementChangeControll>();
    auto* tutorial = services->AddComponent<TutorialController>();
    engine::Transform& hud = MainSceneUi::BuildHudCanvas(scene, layout);
    auto* bonusDino = ExtrasScene::Build(scene, *camera, layout.extras, hud);
    auto* eventSystem = scene.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();

    std::vector<Environnement*> environnements;
    for (const auto& variant : layout.environnements) {
        engine::GameObject* variantObject = scene.CreateGameObject(variant.name);
        variantObject->GetTransform().SetPosition({0.0f, ground, 0.0f});
        auto* environnement = variantObject->AddComponent<Environnement>();
        environnement->EnvironnementType = variant.type;
        environnements.push_back(environnement);
    }
    environnementChange->SetEnvironnements(std::move(environnements));

    // The battlefield the melee fighters walk on: the ground under both grids, normal or expanded.
    auto* battlefield = scene.CreateGameObject("Battlefield")->AddComponent<engine::NavMeshSurface>();
    battlefield->ground.push_back({glm::vec3(0.0f, ground, 2.0f), glm::vec2(30.0f, 44.0f)});

    std::vector<Sell*> enemySells;
    GridController* enemyGrid =
        BuildGrid(scene, "EnemyGrid", layout.enemyGrid, layout.cellSpriteSize, enemySells);
    enemyGrid->SetSells(std::move(enemySells));
    std::vector<Sell*> playerSells;
    GridController* playerGrid =
        BuildGrid(scene, "PlayerGrid", layout.playerGrid, layout.cellSpriteSize, playerSells);
    engine::GameObject* deletingObject = scene.CreateGameObject("DeletingSell", &playerGrid->GetTransform());
    Place(deletingObject->GetTransform(), layout.deletingSell);
    auto* deletingSell = deletingObject->AddComponent<DeletingSell>();
    engine::SpriteRenderer* removalPicture = AddFloorSprite(*deletingObject, layout.removalSpriteSize);
    removalPicture->SetSprite(
        engine::RenderAssets::Of(scene.GetEngine()).FindSprite(MainScene::RemovalSpriteName));
    deletingSell->SetSpriteRenderer(removalPicture);
    // Shown only when the board is full and nothing can merge.
    deletingObject->SetActive(false);
    playerSells.push_back(deletingSell);
    playerGrid->SetSells(std::move(playerSells));
    // The board stays clear of the HUD: both grids, with the badges and bars over the units on them.
    fitter->SetBoard({enemyGrid, playerGrid}, layout.ui.tallBoardMargins, layout.ui.wideBoardMargins,
                     BadgeHeight);

    engine::GameObject* ui = scene.CreateGameObject("UI");
    const MainSceneUiParts windows =
        MainSceneUi::Build(scene, content, layout, camera, playerGrid, tutorial, hud);
    WinWindow* winWindow = windows.winWindow;
    UIBattleBarHp* battleBar = windows.battleBar;
    const CollectionScene::Objects collection =
        CollectionScene::Build(scene, {&ui->GetTransform(), &hud, eventSystem, &layout.collection});
    engine::GameObject* afkScreen =
        BuildIdleOverlay(scene, ui->GetTransform(), camera, enemyGrid, playerGrid);
    afkScreen->SetActive(false);

    auto* input = scene.CreateGameObject("InputProvider")->AddComponent<InputProvider>();
    auto* mergeHelper = scene.CreateGameObject("MergeHelper")->AddComponent<MergeHelper>();
    engine::GameObject* arrowObject = scene.CreateGameObject("GridArrowHelper");
    auto* arrowHelper = arrowObject->AddComponent<GridArrowHelper>();
    // The helper's own object is the arrow: it moves to the unit and then turns from there toward
    // the removal cell, so the body starts at the unit and points at the cell.
    engine::GameObject* arrow = arrowObject;
    engine::GameObject* arrowBody = scene.CreateGameObject("Body", &arrow->GetTransform());
    {
        // Flat on the ground just above the cells, pointing from the unit toward the removal cell.
        arrowBody->GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
        arrowBody->GetTransform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));
        auto* picture = arrowBody->AddComponent<engine::SpriteRenderer>();
        picture->SetSprite(
            engine::RenderAssets::Of(scene.GetEngine()).FindSprite(MainScene::RemovalArrowSpriteName));
        picture->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
        picture->SetSortingOrder(5);
    }
    arrowHelper->SetSceneReferences(arrow, arrowBody, &deletingObject->GetTransform(), input, layout.arrowUp);
    arrowHelper->SetBodySize({3.0f, layout.arrowHeight});
    arrowObject->SetActive(false);

    BattleEffects* effects = BuildBattleEffects(scene, ui->GetTransform(), camera);
    const engine::Prefab melee = FighterTemplate<MeleeUnit>("MeleeUnit", layout, assets, effects);
    const engine::Prefab range = FighterTemplate<RangeUnit>("RangeUnit", layout, assets, effects);

    auto* battleManager = scene.CreateGameObject("BattleManager")->AddComponent<BattleManager>();
    const DroneSceneObjects drone =
        DroneScene::Build(scene, {&content, &layout.drone, ui, camera, battleManager, eventSystem});
    BattleManagerScene references;
    references.enemyGrid = enemyGrid;
    references.levelsData = &content.Levels();
    references.battleUnitTemplateMelee = melee;
    references.battleUnitTemplateRange = range;
    references.winWindow = winWindow;
    references.eventSystem = eventSystem;
    references.uiBattleBar = battleBar;
    references.uiBayraktart = drone.uiBayraktart;
    references.freeUnitPopup = collection.freeUnitPopup;
    references.bayaktarUpgradeWindow = drone.upgradeWindow;
    references.afkScreen = afkScreen;
    references.gameConfig = &content.Config();
    references.uiControll = collection.uiControll;
    references.deletingSell = deletingSell;
    references.inputProvider = input;
    references.stalemateSeconds = layout.stalemateSeconds;
    battleManager->SetSceneReferences(std::move(references));

    auto* unitsProvider = scene.CreateGameObject("UnitsProvider")->AddComponent<UnitsProvider>();
    unitsProvider->SetTemplates(melee, range);
    unitsProvider->SetLevelsData(&content.Levels());
    unitsProvider->SetEnemyGrid(enemyGrid);

    CustomInstallerScene bindings;
    bindings.gridController = playerGrid;
    bindings.assetsManager = assets;
    bindings.unitService = unitService;
    bindings.battleManager = battleManager;
    bindings.unitsProvider = unitsProvider;
    bindings.bonusDinoControll = bonusDino;
    bindings.environnementChangeControll = environnementChange;
    bindings.eventSystem = eventSystem;
    bindings.tutorialController = tutorial;
    bindings.particleManager = particleManager;
    bindings.simpleCameraMove = cameraMove;
    bindings.mergeHelper = mergeHelper;
    bindings.gridArrowHelper = arrowHelper;
    scene.CreateGameObject("CustomInstaller")->AddComponent<CustomInstaller>()->SetSceneReferences(bindings);
    // Last, so the game's own objects keep their creation (and start) order.
    EnvironmentScenery::Dress(scene);
    // Larger text: every label the windows were built with grows; a label too long for its box then
    // shrinks back as far as it must to fit.
    if (const int percent = User::TextSize(); percent != 100) {
        for (engine::Label* label : scene.FindObjectsOfType<engine::Label>(true)) {
            label->SetFontSize(label->FontSize() * static_cast<float>(percent) / 100.0f);
        }
    }
}

}  // namespace game
