#pragma once
// Builds the level scene's windows from ui.json: the HUD, the lobby with its tutorial overlay, the
// battle bar and the result window with its wheel, on one canvas.

#include "engine/core/Scene.h"
#include "game/ui/LobbyWindow.h"
#include "game/ui/WinWindow.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GameContent;
class GridController;
class TutorialController;
class UIBattleBarHp;
struct MainSceneLayout;

struct MainSceneUiParts {
    engine::GameObject* canvas = nullptr;
    LobbyWindow* lobby = nullptr;
    WinWindow* winWindow = nullptr;
    UIBattleBarHp* battleBar = nullptr;
};

class MainSceneUi {
public:
    // Control names a bot taps (besides the ad overlay's).
    static constexpr const char* BuyMeleeButton = LobbyWindow::BuyMeleeButtonName;
    static constexpr const char* BuyRangeButton = LobbyWindow::BuyRangeButtonName;
    static constexpr const char* StartButton = LobbyWindow::StartButtonName;
    static constexpr const char* ClaimButton = WinWindow::ClaimButtonName;
    static constexpr const char* NoThanksButton = WinWindow::NoThanksButtonName;

    // Canvas layers, bottom first: the lobby and the battle controls (0), the HUD's top bar (HudOrder),
    // then every window over a dimmer of its own: the drone offer (10), the result (ResultOrder), the
    // collection (20), settings and bonus (30). So a window's dimmer covers the HUD and everything
    // under it, and takes the taps that would reach them.
    static constexpr int HudOrder = 5;
    static constexpr int ResultOrder = 15;

    // The HUD canvas the other builders put their top-bar buttons on.
    static engine::Transform& BuildHudCanvas(engine::Scene& scene, const MainSceneLayout& layout);

    static MainSceneUiParts Build(engine::Scene& scene, const GameContent& content,
                                  const MainSceneLayout& layout, engine::Camera* camera,
                                  GridController* playerGrid, TutorialController* tutorial,
                                  engine::Transform& hud);
};

}  // namespace game
