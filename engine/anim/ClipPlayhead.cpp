/*
 * Rewinds the playhead so events at time zero fire again.
 */
#include "engine/anim/ClipPlayhead.h"

namespace engine {

void ClipPlayhead::Restart() {
    _time = 0.0f;
    _pass = 0;
    _atPassStart = true;
}

}  // namespace engine
