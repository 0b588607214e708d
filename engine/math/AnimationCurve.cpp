/*
 * Keeps keyframes sorted by time and blends between the two around a requested time. Both setters
 * restore that order, which the end checks and binary search in Evaluate rely on.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // Equal times would divide by zero, so the slope becomes flat and the two keys form a step.
    float slope = endTime == startTime ? 0.0f : (endValue - startValue) / (endTime - startTime);
    return AnimationCurve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so keys sharing a time keep their given order: an interior pair makes a jump from
    // the first's value to the last's.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys = std::move(keys);
}

void AnimationCurve::AssignKeys(std::span<const Keyframe> keys) {
    _keys.assign(keys.begin(), keys.end());
    // The sort takes a buffer of its own; keys in order, as they mostly come, need none.
    const auto earlier = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    if (!std::is_sorted(_keys.begin(), _keys.end(), earlier)) {
        std::stable_sort(_keys.begin(), _keys.end(), earlier);
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // With time strictly between the end keys, the first later key exists and has a predecessor.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float span = k1.time - k0.time;
    if (span <= 0.0f) {
        return k1.value;
    }
    float s = (time - k0.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are per second but s runs 0 to 1, hence the span factor. Keys (0, 0) and (2, 4)
    // with slopes 2 give 0.5 + 2 - 0.5 = 2 at time 1.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace engine
