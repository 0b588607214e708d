#pragma once
// Builds the drone into the scene "Main": the drone with its models, rockets and aim, its battle
// controls, its tutorial and the upgrade window.

#include "engine/core/Scene.h"
#include "game/drone/BayaktarUpgradeWindow.h"

namespace engine {
class Camera;
class EventSystem;
}  // namespace engine

namespace game {

class GameContent;
class IBattleManager;
struct DroneSceneLayout;

struct DroneSceneContext {
    const GameContent* content = nullptr;
    const DroneSceneLayout* layout = nullptr;
    // The scene's UI object; the drone's canvases go under it.
    engine::GameObject* ui = nullptr;
    engine::Camera* camera = nullptr;
    IBattleManager* battleManager = nullptr;
    engine::EventSystem* eventSystem = nullptr;
};

// What the battle manager is given.
struct DroneSceneObjects {
    engine::GameObject* uiBayraktart = nullptr;
    BayaktarUpgradeWindow* upgradeWindow = nullptr;
};

class DroneScene {
public:
    // Control names, for bots and tests that tap by name.
    static constexpr const char* ButtonName = "BayraktarButton";
    // The aim's ring on the ground, painted by the art data.
    static constexpr const char* AimSpriteName = "droneAim";
    static constexpr const char* ClaimName = BayaktarUpgradeWindow::ClaimButtonName;
    static constexpr const char* NoThanksName = BayaktarUpgradeWindow::NoThanksButtonName;

    static DroneSceneObjects Build(engine::Scene& scene, const DroneSceneContext& context);
};

}  // namespace game
