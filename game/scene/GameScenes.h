#pragma once
// Registers the game's scenes ("Boot" and "Main") with an engine.

#include "engine/core/Engine.h"

namespace game {

class GameContent;
struct MainSceneLayout;

class GameScenes {
public:
    static constexpr const char* BootName = "Boot";
    // Content and layout must outlive the engine's scenes. With loadBoot, the bootstrap scene loads
    // at the end of the next frame and brings "Main" up after it.
    static void Register(engine::Engine& engine, const GameContent& content, const MainSceneLayout& layout,
                         bool loadBoot = true);
};

}  // namespace game
