/*
 * Advances the game and real clocks together from one frame length.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::SetTimeScale(float scale) {
    _timeScale = std::max(0.0f, scale);
}

void Time::Advance(float realDelta) {
    const float delta = std::max(0.0f, realDelta);
    _unscaledFrameTime = delta;
    _realTime += delta;
    // A 0.25 s stall at scale 0.5 adds 0.05 s here and 0.25 s to real time.
    _frameTime = std::min(delta, MaxFrameTime) * _timeScale;
    _gameTime += _frameTime;
    ++_frameCount;
}

void Time::Reset() {
    *this = Time();
}

}  // namespace engine
