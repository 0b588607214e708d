/*
 * Registers the boot and main scenes as functions that fill a scene when the engine loads it, and
 * asks for the boot scene if wanted.
 */
#include "game/scene/GameScenes.h"

#include "game/scene/MainScene.h"
#include "game/services/AdsManager.h"
#include "game/services/SDKInitialization.h"

namespace game {

void GameScenes::Register(engine::Engine& engine, const GameContent& content, const MainSceneLayout& layout,
                          bool loadBoot) {
    engine::SceneManager& scenes = engine.GetSceneManager();
    scenes.RegisterScene(BootName, [](engine::Scene& scene) {
        scene.CreateGameObject("SDKInitialization")->AddComponent<SDKInitialization>();
        // The ad manager keeps its object across every later load of "Main".
        scene.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
    });
    // Captured by reference: the scene is built from the content and layout as they are when it
    // loads.
    scenes.RegisterScene(MainScene::Name, [&content, &layout](engine::Scene& scene) {
        MainScene::Build(scene, content, layout);
    });
    if (loadBoot) {
        scenes.LoadScene(BootName);
    }
}

}  // namespace game
