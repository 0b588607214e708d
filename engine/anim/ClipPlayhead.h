#pragma once
// Where a clip is playing, moved on by play time, delivering each event once per pass over it.

#include "engine/anim/AnimationClip.h"

namespace engine {

class ClipPlayhead {
public:
    void Restart();
    // Moves on by `seconds` of clip time. A looping clip wraps, and an event fires on every pass even
    // when one long step crosses it more than once; a clip that does not loop holds at its end.
    // Events exactly at the start of a pass fire with that pass. `sink` is called as
    // bool(const AnimationEvent&) for each event passed; returning false stops the advance there
    // (the listener changed what plays, so the rest of this frame's time belongs to something else).
    // Returns false when the sink stopped it.
    template <class Sink>
    bool Advance(const AnimationClip& clip, float seconds, Sink&& sink);

    // Seconds into the current pass (beyond the length for a finished clip that does not loop).
    float Time() const { return _time; }
    int Pass() const { return _pass; }
    // Passes played, with the current one as a fraction: 2.5 is halfway through the third pass.
    float NormalizedTime(const AnimationClip& clip) const {
        return static_cast<float>(_pass) + _time / clip.length;
    }
    // The time to sample the pose at.
    float SampleTime(const AnimationClip& clip) const {
        // Within the first pass (where a looping clip's time always is) the clip time is the time.
        return _time > 0.0f && _time < clip.length ? _time : clip.ClipTime(_time);
    }

private:
    // A clip of a millisecond played on a long frame would otherwise loop without end.
    static constexpr int MaxPassesPerAdvance = 4096;

    // Delivers the events in (from, to], or [from, to] at the start of a pass.
    template <class Sink>
    bool Pass(const AnimationClip& clip, float from, float to, Sink& sink) {
        if (clip.events.empty()) {
            _atPassStart = false;  // as Fire leaves it
            return true;
        }
        return Fire(clip, from, to, sink);
    }
    template <class Sink>
    bool Fire(const AnimationClip& clip, float from, float to, Sink& sink);

    float _time = 0.0f;
    int _pass = 0;
    bool _atPassStart = true;
};

template <class Sink>
bool ClipPlayhead::Fire(const AnimationClip& clip, float from, float to, Sink& sink) {
    const bool includeFrom = _atPassStart;
    _atPassStart = false;
    for (const AnimationEvent& event : clip.events) {
        if (event.time > to) {
            break;
        }
        if (event.time > from || (includeFrom && event.time >= from)) {
            if (!sink(event)) {
                return false;
            }
        }
    }
    return true;
}

template <class Sink>
bool ClipPlayhead::Advance(const AnimationClip& clip, float seconds, Sink&& sink) {
    if (!(seconds > 0.0f)) {
        return true;
    }
    if (!clip.loop) {
        float end = _time + seconds;
        float from = _time;
        _time = end;
        return Pass(clip, from, end, sink);
    }
    float remaining = seconds;
    for (int passes = 0; remaining > 0.0f && passes < MaxPassesPerAdvance; ++passes) {
        float end = _time + remaining;
        if (end < clip.length) {
            float from = _time;
            _time = end;
            return Pass(clip, from, end, sink);
        }
        float from = _time;
        remaining = end - clip.length;
        _time = 0.0f;
        ++_pass;
        bool go = Pass(clip, from, clip.length, sink);
        _atPassStart = true;
        if (!go) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
