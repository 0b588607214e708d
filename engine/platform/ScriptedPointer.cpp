/*
 * Gathers press and release edges between polls and hands them to the input with the position and
 * held state.
 */
#include "engine/platform/ScriptedPointer.h"

#include "engine/core/Input.h"

namespace engine {

void ScriptedPointer::Press() {
    // Pressing while already down records no new edge.
    if (!_down) {
        _down = true;
        _pressedSincePoll = true;
    }
}

void ScriptedPointer::Press(glm::vec2 position) {
    _position = position;
    Press();
}

void ScriptedPointer::Release() {
    if (_down) {
        _down = false;
        _releasedSincePoll = true;
    }
}

void ScriptedPointer::Apply(Input& input) {
    input.SetFrameState(_position, _down, _pressedSincePoll, _releasedSincePoll);
    _pressedSincePoll = false;
    _releasedSincePoll = false;
}

}  // namespace engine
