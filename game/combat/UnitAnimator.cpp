/*
 * Passes a unit's animation requests to its animator and decides when the next attack may begin.
 * Parameter changes are dropped while there is no animator or controller, so callers need no check
 * of their own.
 */
#include "game/combat/UnitAnimator.h"

#include <algorithm>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Engine.h"

namespace game {

void UnitAnimator::SetAnimatorParams(const std::string& overrideSet, const std::string& avatar) {
    engine::Animator* animator = _animator.Get();
    engine::AnimationLibrary* library = engine::AnimationLibrary::Of(GetEngine());
    if (animator == nullptr || library == nullptr) {
        return;
    }
    // Each lookup stands alone: a name that isn't found leaves that part of the animator as it
    // was.
    if (auto overrides = library->FindOverrideSet(overrideSet)) {
        animator->SetOverrides(std::move(overrides));
    }
    if (auto skeleton = library->FindSkeleton(avatar)) {
        animator->SetAvatar(std::move(skeleton));
    }
}

bool UnitAnimator::HasController() const {
    const engine::Animator* animator = _animator.Get();
    return animator != nullptr && animator->Controller() != nullptr;
}

void UnitAnimator::SetAttackSpeed(float value) {
    if (HasController()) {
        _animator->SetFloat(AttackSpeedParameter, value);
    }
}

void UnitAnimator::SetBool(int id, bool value) {
    if (HasController()) {
        _animator->SetBool(id, value);
    }
}

void UnitAnimator::SetTrigger(int id) {
    if (HasController()) {
        _animator->SetTrigger(id);
    }
}

// Without a controller there is no clip to wait for, so attacks are never held back.
bool UnitAnimator::CanAttack() const {
    if (!HasController()) {
        return true;
    }
    const engine::Animator& animator = *_animator;
    // A trigger still set means an attack was requested but not yet begun; a second one now would
    // merge with it.
    if (animator.IsTriggerSet(AttackAnimation) || animator.IsInState(DeathState) ||
        animator.IsInState(WinState)) {
        return false;
    }
    if (!animator.IsInState(AttackState)) {
        return true;
    }
    const engine::AnimationClip* clip = animator.CurrentClip();
    if (clip == nullptr || clip->events.empty()) {
        return true;
    }
    // The last event must have passed, which relies on the events being in time order. In a 2 s
    // clip with its last event at 0.8 s, a normalized time of 0.3 gives 0.6 and waits, while 0.5
    // gives 1.0 and allows the attack.
    const float played = std::min(animator.NormalizedTime(), 1.0f) * clip->length;
    return played > clip->events.back().time;
}

}  // namespace game
