#include "game/ui/IdleHintBand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/GridController.h"
#include "game/units/Sell.h"

namespace game {

void IdleHintBand::SetScene(engine::Camera* camera, GridController* enemyGrid, GridController* playerGrid,
                            float standHeight) {
    _camera = camera;
    _enemyGrid = enemyGrid;
    _playerGrid = playerGrid;
    _standHeight = standHeight;
}

void IdleHintBand::OnLateUpdate() {
    const engine::Camera* camera = _camera.Get();
    const GridController* enemy = _enemyGrid.Get();
    const GridController* player = _playerGrid.Get();
    engine::RectTransform* rect = engine::RectTransform::Of(GetGameObject());
    if (camera == nullptr || enemy == nullptr || player == nullptr || rect == nullptr) {
        return;
    }
    // The facing front rows: the enemy's cells 0-4 (the lowest of its grid on screen), the player's
    // 10-14 with the badges of the units on them (the highest of the player's side).
    float enemyLow = 1e9f;
    float enemyNext = 1e9f;
    float playerHigh = -1e9f;
    for (int number = 0; number < 5; ++number) {
        const Sell* front = enemy->GetSellByNumber(number);
        const Sell* next = enemy->GetSellByNumber(number + 5);
        if (front != nullptr && next != nullptr) {
            enemyLow = std::min(enemyLow, camera->WorldToScreenPoint(front->GetTransform().Position()).y);
            enemyNext = std::min(enemyNext, camera->WorldToScreenPoint(next->GetTransform().Position()).y);
        }
        if (const Sell* cell = player->GetSellByNumber(number + 10)) {
            const glm::vec3 top = cell->GetTransform().Position() + glm::vec3(0.0f, _standHeight, 0.0f);
            playerHigh = std::max(playerHigh, camera->WorldToScreenPoint(top).y);
        }
    }
    if (enemyLow > 1e8f || playerHigh < -1e8f) {
        return;
    }
    // The band's parent spans the canvas; its anchors sit at the canvas's middle height.
    const engine::RectTransform* parent = rect->ParentRect();
    if (parent == nullptr) {
        return;
    }
    const engine::UIRect screen = parent->ScreenRect();
    const engine::UIRect layout = parent->Rect();
    if (screen.height <= 0.0f) {
        return;
    }
    // The front cells reach half a row below their middles.
    enemyLow -= (enemyNext - enemyLow) * 0.5f;
    const float middle = (enemyLow + playerHigh) * 0.5f;
    const float canvasY = (middle - screen.y) * layout.height / screen.height;
    glm::vec2 position = rect->AnchoredPosition();
    position.y = canvasY - layout.height * 0.5f;
    rect->SetAnchoredPosition(position);
}

}  // namespace game
