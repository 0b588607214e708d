#pragma once
// Builds the settings window with its lobby button, the bonus runner with its pop-up and finger, and
// the developer panel into the scene "Main".

#include "engine/core/Scene.h"
#include "game/ui/BonusPopup.h"
#include "game/ui/CheatMenuController.h"
#include "game/ui/SettingsWindow.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class BonusDinoControll;
struct ExtrasSceneLayout;

class ExtrasScene {
public:
    // Control names, as bots and tests tap them.
    static constexpr const char* SettingsButtonName = SettingsWindow::ButtonName;
    static constexpr const char* SettingsWindowName = SettingsWindow::ObjectName;
    static constexpr const char* LanguageButtonName = SettingsWindow::LanguageButtonName;
    static constexpr const char* TextSizeButtonName = SettingsWindow::TextSizeButtonName;
    static constexpr const char* ReducedMotionButtonName = SettingsWindow::ReducedMotionButtonName;
    static constexpr const char* BonusRunnerName = "BonusRunner";
    static constexpr const char* BonusPopupName = BonusPopup::ObjectName;
    static constexpr const char* CheatMenuName = CheatMenuController::ObjectName;
    static constexpr const char* CheatMenuOpenerName = CheatMenuController::OpenerName;
    static constexpr const char* UnitSelectorName = CheatMenuController::UnitSelectorName;

    // The camera projects the runner for its finger. The settings button and the finger go on the
    // HUD's canvas `hud`, under every window. Returns the runner, a service of the scene.
    static BonusDinoControll* Build(engine::Scene& scene, engine::Camera& camera,
                                    const ExtrasSceneLayout& layout, engine::Transform& hud);
};

}  // namespace game
