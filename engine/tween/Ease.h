#pragma once
// Easing curves for tweens: map the linear progress of a tween (0 to 1) onto its value progress.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of every tween but punches
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,   // starts by pulling back below 0
    OutBack,  // overshoots past 1, then settles
    InOutBack,
    OutBounce,
};

// The eased progress at t in [0, 1]; 0 at 0 and exactly 1 at 1 for every curve.
float ApplyEase(Ease ease, float t);

}  // namespace engine
