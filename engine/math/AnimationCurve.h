#pragma once
// A value-over-time curve of keys joined by cubic Hermite segments; it holds its end values outside
// its keys. Projectile arcs and other designed motions are described with it.

#include <span>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept in time order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (startTime, startValue) to (endTime, endValue).
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);

    // The value at time t: the first key's value before it, the last key's value after it, 0 with no keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    // As SetKeys, copying into the room the curve already has: no allocation once it held as many.
    void AssignKeys(std::span<const Keyframe> keys);
    int Length() const { return static_cast<int>(_keys.size()); }
    // Time of the last key (0 with no keys).
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
