/*
 * Feeds the scripted pointer into the input; quit stays reported, a pause change only once.
 */
#include "engine/platform/HeadlessPlatform.h"

namespace engine {

PlatformEvents HeadlessPlatform::Poll(Input& input) {
    _pointer.Apply(input);
    PlatformEvents events;
    events.quitRequested = _quit;
    events.paused = _pauseChange;
    _pauseChange.reset();
    return events;
}

}  // namespace engine
