#pragma once
// A projectile that follows a designed height curve and reaches its target after the curve's length,
// whatever the distance.

#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/combat/Arrow.h"

namespace game {

class ArcArrow : public Arrow {
public:
    // Seconds short of the curve's end that already count as the end.
    static constexpr float FinishTolerance = 1e-5f;

    // The designed curve; each launch pins a copy of it to the start and target heights.
    void SetAnimationCurve(engine::AnimationCurve curve);
    const engine::AnimationCurve& AnimationCurve() const { return _animationCurve; }
    float FinishTime() const { return _finishTime; }

protected:
    void ValidateShoot() override;
    // Pins the curve's ends to the start height and the target's height at launch.
    void Calculate() override;
    void ResetFlight() override;

private:
    std::vector<engine::Keyframe> _designedKeys;
    std::vector<engine::Keyframe> _pinnedKeys;  // room for a launch's keys, kept between launches
    engine::AnimationCurve _animationCurve;
    glm::vec3 _startPos{0.0f};
    float _elapsedTime = 0.0f;
    float _finishTime = 0.0f;
};

}  // namespace game
