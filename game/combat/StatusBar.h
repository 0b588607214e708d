#pragma once
// The health bar floating above a unit: the health fraction, a trailing fraction, the side's tint.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class MergedUnit;

class StatusBar : public engine::Component {
public:
    void Setup(const MergedUnit& unit);
    virtual void Refresh(float value, float maxValue);

    float Value() const { return _value; }
    float PrevValue() const { return _prevValue; }
    // The fill the bar shows (clamped to 0..1).
    float Fill() const { return engine::Clamp01(_value); }
    // The fill the trailing bar shows (clamped to 0..1).
    float SlowFill() const { return engine::Clamp01(_prevValue); }
    glm::vec4 Tint() const { return _tint; }
    // The world orientation the bar keeps whatever way the unit turns.
    glm::quat FixedRotation() const { return _rotation; }
    // Tilt of the bar about the world x axis, in degrees.
    static constexpr float Tilt = -22.0f;

protected:
    void OnUpdate() override;

private:
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _value = 1.0f;
    float _prevValue = 1.0f;
    glm::vec4 _tint{0.0f, 1.0f, 0.0f, 1.0f};
};

}  // namespace game
