#pragma once
// The finger on the board as a player moves it: pressed on a unit's body, then carried over a point of
// the field at the drag height.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "engine/render/Camera.h"
#include "game/units/MergedUnit.h"

namespace scene_test {

// Presses on the unit and carries it over `over` (the unit follows the finger for five frames); the
// finger stays down.
inline void HoldOver(engine::HeadlessPlatform& platform, engine::Runner& runner, const engine::Camera& camera,
                     const game::MergedUnit& unit, glm::vec3 over) {
    auto screen = [&camera](glm::vec3 world) { return glm::vec2(camera.WorldToScreenPoint(world)); };
    platform.Press(screen(unit.Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
    runner.RunFrame();
    platform.SetPointerPosition(screen({over.x, game::MergedUnit::LocationHeight, over.z}));
    runner.RunFrames(5);
}

}  // namespace scene_test
