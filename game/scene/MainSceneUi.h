#pragma once
// Builds the level scene's windows from ui.json: the HUD, the lobby with its tutorial overlay, the
// battle bar and the result window with its wheel, on one canvas.

#include "engine/core/Scene.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class GameContent;
class GridController;
class LobbyWindow;
class TutorialController;
class UIBattleBarHp;
class WinWindow;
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
    static constexpr const char* BuyMeleeButton = "BuyMeleeButton";
    static constexpr const char* BuyRangeButton = "BuyRangeButton";
    static constexpr const char* StartButton = "StartButton";
    static constexpr const char* ClaimButton = "ClaimButton";
    static constexpr const char* NoThanksButton = "NoThanksButton";

    static MainSceneUiParts Build(engine::Scene& scene, const GameContent& content,
                                  const MainSceneLayout& layout, engine::Camera* camera,
                                  GridController* playerGrid, TutorialController* tutorial);
};

}  // namespace game
