/*
 * Polls the controller in every late update and switches the graphics on its own object to match,
 * so no drone event is needed; without a controller they stay off.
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
    for (engine::Graphic* graphic : GetGameObject().GetComponents<engine::Graphic>()) {
        graphic->SetEnabled(_lit);
    }
}

}  // namespace game
