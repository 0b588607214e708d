#include "engine/anim/ClipPlayhead.h"

namespace engine {

namespace {

// A clip of a millisecond played on a long frame would otherwise loop without end.
constexpr int MaxPassesPerAdvance = 4096;

}  // namespace

void ClipPlayhead::Restart() {
    _time = 0.0f;
    _pass = 0;
    _atPassStart = true;
}

float ClipPlayhead::NormalizedTime(const AnimationClip& clip) const {
    return static_cast<float>(_pass) + _time / clip.length;
}

bool ClipPlayhead::Fire(const AnimationClip& clip, float from, float to, const EventSink& sink) {
    const bool includeFrom = _atPassStart;
    _atPassStart = false;
    for (const AnimationEvent& event : clip.events) {
        if (event.time > to) {
            break;
        }
        if (event.time > from || (includeFrom && event.time >= from)) {
            if (sink && !sink(event)) {
                return false;
            }
        }
    }
    return true;
}

bool ClipPlayhead::Advance(const AnimationClip& clip, float seconds, const EventSink& sink) {
    if (!(seconds > 0.0f)) {
        return true;
    }
    if (!clip.loop) {
        float end = _time + seconds;
        float from = _time;
        _time = end;
        return Fire(clip, from, end, sink);
    }
    float remaining = seconds;
    for (int passes = 0; remaining > 0.0f && passes < MaxPassesPerAdvance; ++passes) {
        float end = _time + remaining;
        if (end < clip.length) {
            float from = _time;
            _time = end;
            return Fire(clip, from, end, sink);
        }
        float from = _time;
        remaining = end - clip.length;
        _time = 0.0f;
        ++_pass;
        bool go = Fire(clip, from, clip.length, sink);
        _atPassStart = true;
        if (!go) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
