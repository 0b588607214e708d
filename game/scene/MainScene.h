#pragma once
// Builds the game scene "Main" from its layout and the content: grids, camera, services, templates.

#include "engine/core/Scene.h"

namespace game {

class GameContent;
struct MainSceneLayout;

class MainScene {
public:
    static constexpr const char* Name = "Main";
    // Both must outlive every load of the scene.
    static void Build(engine::Scene& scene, const GameContent& content, const MainSceneLayout& layout);
};

}  // namespace game
