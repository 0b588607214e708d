/*
 * On each late update, switches all the graphics on its own object on or off together from the
 * drone controller's charge count and strike state; with no controller they stay off.
 */
#include "game/drone/DroneReadyGlow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/drone/BayraktartController.h"

namespace game {

void DroneReadyGlow::OnLateUpdate() {
    const BayraktartController* controller = _controller.Get();
    _lit = controller != nullptr && controller->CanStart() &&
           controller->CurrentRocketCount() >= controller->MaxRocketCount();
    GetGameObject().ForEachComponent([this](engine::Component& component) {
        if (auto* graphic = dynamic_cast<engine::Graphic*>(&component)) {
            graphic->SetEnabled(_lit);
        }
    });
}

}  // namespace game
