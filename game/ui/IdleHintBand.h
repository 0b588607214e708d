#pragma once
// Keeps the idle merge hint's band in the gap between the two armies as the screen shows it, whatever
// the window's shape and framing, so it never covers the twins the hint points at on the player's grid.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class GridController;

class IdleHintBand : public engine::Component {
public:
    // How far above its cell a unit's badge reaches, in world units.
    void SetScene(engine::Camera* camera, GridController* enemyGrid, GridController* playerGrid,
                  float standHeight);

protected:
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<GridController> _enemyGrid;
    engine::Ref<GridController> _playerGrid;
    float _standHeight = 0.0f;
};

}  // namespace game
