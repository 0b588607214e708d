/*
 * Each poll hands over the scripted pointer and the gathered scroll, then clears scroll and pause
 * change; quit stays set.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Input.h"

namespace engine {

PlatformEvents HeadlessPlatform::Poll(Input& input) {
    _pointer.Apply(input);
    input.SetScrollDelta(_scroll);
    _scroll = glm::vec2(0.0f);
    PlatformEvents events;
    events.quitRequested = _quit;
    events.paused = _pauseChange;
    _pauseChange.reset();
    return events;
}

}  // namespace engine
