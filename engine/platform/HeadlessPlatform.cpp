#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Input.h"

namespace engine {

void HeadlessPlatform::Press() {
    if (!_down) {
        _down = true;
        _pressedSincePoll = true;
    }
}

void HeadlessPlatform::Press(glm::vec2 position) {
    _position = position;
    Press();
}

void HeadlessPlatform::Release() {
    if (_down) {
        _down = false;
        _releasedSincePoll = true;
    }
}

PlatformEvents HeadlessPlatform::Poll(Input& input) {
    input.SetFrameState(_position, _down, _pressedSincePoll, _releasedSincePoll);
    _pressedSincePoll = false;
    _releasedSincePoll = false;
    PlatformEvents events;
    events.quitRequested = _quit;
    events.paused = _pauseChange;
    _pauseChange.reset();
    return events;
}

}  // namespace engine
