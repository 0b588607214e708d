#pragma once
// Where a clip is playing, moved on by play time, delivering each event once per pass over it.

#include <functional>

#include "engine/anim/AnimationClip.h"

namespace engine {

class ClipPlayhead {
public:
    // Called for each event passed; returning false stops the advance there (the listener changed
    // what plays, so the rest of this frame's time belongs to something else).
    using EventSink = std::function<bool(const AnimationEvent&)>;

    void Restart();
    // Moves on by `seconds` of clip time. A looping clip wraps, and an event fires on every pass even
    // when one long step crosses it more than once; a clip that does not loop holds at its end.
    // Events exactly at the start of a pass fire with that pass. Returns false when a sink stopped it.
    bool Advance(const AnimationClip& clip, float seconds, const EventSink& sink);

    // Seconds into the current pass (beyond the length for a finished clip that does not loop).
    float Time() const { return _time; }
    int Pass() const { return _pass; }
    // Passes played, with the current one as a fraction: 2.5 is halfway through the third pass.
    float NormalizedTime(const AnimationClip& clip) const;
    // The time to sample the pose at.
    float SampleTime(const AnimationClip& clip) const { return clip.ClipTime(_time); }

private:
    bool Fire(const AnimationClip& clip, float from, float to, const EventSink& sink);

    float _time = 0.0f;
    int _pass = 0;
    bool _atPassStart = true;
};

}  // namespace engine
