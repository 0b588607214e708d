/*
 * Places the camera in its parent's space: Move glides it to a battle framing over _duration, Set
 * jumps to the lobby framing.
 */
#include "game/board/SimpleCameraMove.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace game {

void SimpleCameraMove::Move(bool isCloser) {
    engine::TweenManager::Of(GetEngine())
        .LocalMove(GetTransform(), isCloser ? CloserValue : AlienateScaleValue, _duration);
}

void SimpleCameraMove::Set() {
    GetTransform().SetLocalPosition(AlienateValue);
}

}  // namespace game
