/*
 * Wraps another platform: the inner poll runs first, the scripted pointer is applied after it, and
 * both ways of presenting end in the same pacing wait.
 */
#include "engine/platform/ScriptedPlatform.h"

#include <algorithm>
#include <thread>

namespace engine {

ScriptedPlatform::ScriptedPlatform(IPlatform& inner, float frameStep, std::optional<float> speed)
    : _inner(inner), _frameStep(frameStep) {
    if (speed.has_value() && *speed > 0.0f) {
        _framePeriod = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(frameStep) / static_cast<double>(*speed)));
    }
}

PlatformEvents ScriptedPlatform::Poll(Input& input) {
    PlatformEvents events = _inner.Poll(input);
    _pointer.Apply(input);
    events.paused.reset();
    return events;
}

void ScriptedPlatform::Present() {
    if (_showing) {
        _inner.Present();
    }
    Pace();
}

void ScriptedPlatform::PresentUnchanged() {
    if (_showing) {
        _inner.PresentUnchanged();
    }
    Pace();
}

void ScriptedPlatform::Pace() {
    if (!_framePeriod.has_value()) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // With a 20 ms period and the last due time at 100, a call at 110 waits until 120, while a
    // call at 150 moves the due time to 150 and returns at once.
    _due = _due.has_value() ? std::max(*_due + *_framePeriod, now) : now + *_framePeriod;
    std::this_thread::sleep_until(*_due);
}

}  // namespace engine
