/*
 * Carries a shell to a followed target along a timed height curve rather than at a set speed.
 * Launching pins the designed keys to the start and target heights; each step then reads the
 * height from that curve and the ground position from the share of its length already flown.
 * Launches rebuild their keys from the designed ones, so a shell can be reset and shot again.
 */
#include "game/combat/ArcArrow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace game {

void ArcArrow::SetAnimationCurve(engine::AnimationCurve curve) {
    // Copied before the curve is moved from; this copy stays as designed while the curve is
    // rewritten per launch.
    _designedKeys = curve.Keys();
    _pinnedKeys.reserve(_designedKeys.size());
    _animationCurve = std::move(curve);
}

void ArcArrow::ResetFlight() {
    Arrow::ResetFlight();
    _animationCurve.AssignKeys(_designedKeys);
    _startPos = glm::vec3(0.0f);
    _elapsedTime = 0.0f;
    _finishTime = 0.0f;
}

void ArcArrow::Calculate() {
    _startPos = GetTransform().Position();
    std::vector<engine::Keyframe>& keys = _pinnedKeys;
    keys.assign(_designedKeys.begin(), _designedKeys.end());
    // A finish time of zero makes the first step count as finished, so nothing is divided by it.
    if (keys.size() < 2) {
        _finishTime = 0.0f;
        return;
    }
    // Only the end keys change value: 0, 3, 0 at times 0, 0.5, 1 with start 1 and target 0.5
    // become 1, 3, 0.5, with slopes 4, -0.5 and -5.
    keys.front().value = _startPos.y;
    keys.back().value = _target ? _target->Position().y : _targetVector3.y;
    // Slopes through the neighbours, so the shell rises and falls smoothly through the designed keys.
    for (size_t i = 0; i < keys.size(); ++i) {
        const engine::Keyframe& before = keys[i == 0 ? 0 : i - 1];
        const engine::Keyframe& after = keys[std::min(i + 1, keys.size() - 1)];
        const float span = after.time - before.time;
        const float slope = span > 1e-6f ? (after.value - before.value) / span : 0.0f;
        keys[i].inTangent = slope;
        keys[i].outTangent = slope;
    }
    _animationCurve.AssignKeys(keys);
    _finishTime = _animationCurve.EndTime();
}

void ArcArrow::ValidateShoot() {
    engine::Transform* const target = _target.Get();
    if (target == nullptr) {
        return;
    }
    const glm::vec3 destination = DestinationOf(target);
    _elapsedTime += GetEngine().GetTime().FrameTime();
    // Frame times summed in floats miss the curve's end by a rounding error; that close counts as there.
    const bool finished = _elapsedTime >= _finishTime - FinishTolerance;
    const float height =
        _animationCurve.Evaluate(finished ? std::max(_elapsedTime, _finishTime) : _elapsedTime);
    const float t = finished ? 1.0f : std::clamp(_elapsedTime / _finishTime, 0.0f, 1.0f);
    // At the end the destination is taken outright, since the blend's rounding could miss the tiny
    // arrival distance.
    const glm::vec3 next{t >= 1.0f ? destination.x : _startPos.x + (destination.x - _startPos.x) * t, height,
                         t >= 1.0f ? destination.z : _startPos.z + (destination.z - _startPos.z) * t};
    engine::Transform& transform = GetTransform();
    const glm::vec3 direction = next - transform.Position();
    if (glm::length(direction) >= 1e-5f) {
        transform.SetRotation(engine::LookRotation(direction, engine::kUp));
    }
    transform.SetPosition(next);
    if (!target->GetGameObject().ActiveInHierarchy()) {
        SwitchOff();
    }
    if (engine::SqrDistance(transform.Position(), destination) < ArrivalSqrDistance) {
        Explode();
    }
}

}  // namespace game
