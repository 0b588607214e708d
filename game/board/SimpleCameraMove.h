#pragma once
// Moves the camera between its fixed framings: lobby, battle, and both for the expanded grid. The
// framings are local to the camera's parent, the rig standing on the field's floor.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class SimpleCameraMove : public engine::Component {
public:
    // Battle framing for the normal grid.
    const glm::vec3 CloserValue{0.0f, 28.12f, 21.22f};
    // Lobby framing for the expanded grid.
    const glm::vec3 AlienateValue{0.0f, 30.74f, 32.57f};
    // Battle framing for the expanded grid.
    const glm::vec3 AlienateScaleValue{0.0f, 29.7f, 31.7f};

    void SetDuration(float seconds) { _duration = seconds; }
    float Duration() const { return _duration; }

    void Move(bool isCloser);
    void Set();

private:
    float _duration = 1.0f;
};

}  // namespace game
