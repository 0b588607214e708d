#pragma once
// A pointer driven by a program instead of a hand: bots, tests and scripted runs press, move and
// release it, and a platform hands its state to the engine's input once per frame.

#include "engine/math/Math.h"

namespace engine {

class Input;

class ScriptedPointer {
public:
    // Pixels, origin bottom-left.
    void SetPosition(glm::vec2 position) { _position = position; }
    glm::vec2 Position() const { return _position; }
    // A press or release shows in the next frame's input as "went down" / "went up" for exactly that
    // frame; a press and a release between two frames show as both.
    void Press();
    void Press(glm::vec2 position);
    void Release();
    bool IsPressed() const { return _down; }

    // Writes the state into the frame's input and starts collecting the next frame's edges.
    void Apply(Input& input);

private:
    glm::vec2 _position{0.0f, 0.0f};
    bool _down = false;
    bool _pressedSincePoll = false;
    bool _releasedSincePoll = false;
};

}  // namespace engine
