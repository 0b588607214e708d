#include "engine/anim/ClipPlayhead.h"

namespace engine {

void ClipPlayhead::Restart() {
    _time = 0.0f;
    _pass = 0;
    _atPassStart = true;
}

float ClipPlayhead::NormalizedTime(const AnimationClip& clip) const {
    return static_cast<float>(_pass) + _time / clip.length;
}

}  // namespace engine
