#pragma once
// Builds the game scene "Main" from its layout and the content: grids, camera, services, templates.

#include "engine/core/Scene.h"

namespace game {

class GameContent;
struct MainSceneLayout;

class MainScene {
public:
    static constexpr const char* Name = "Main";
    // The removal cell's picture (tinted red while a unit is over it) and the arrow's toward it.
    static constexpr const char* RemovalSpriteName = "deletingSell";
    static constexpr const char* RemovalArrowSpriteName = "removalArrow";
    // Both must outlive every load of the scene.
    static void Build(engine::Scene& scene, const GameContent& content, const MainSceneLayout& layout);
};

}  // namespace game
