#pragma once
// The tween kinds a busy board runs (pulses, bobs, turns, punches), one started on a transform.

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenManager.h"

namespace bench {

// The i-th object of a benchmark gets the i-th kind, so the four kinds share the load evenly.
inline void StartBoardTween(engine::TweenManager& tweens, engine::Transform& t, int i) {
    switch (i % 4) {
        case 0:
            tweens.Scale(t, 1.2f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
            break;
        case 1:
            tweens.LocalMove(t, {0, 1, 0}, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
            break;
        case 2:
            tweens.Rotate(t, glm::vec3(20, 20, 0), 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
            break;
        default:
            tweens.PunchScale(t, glm::vec3(0.2f), 0.65f, 1).SetLoops(-1);
            break;
    }
}

}  // namespace bench
