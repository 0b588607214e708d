/*
 * Passes a unit's requests on to its model's animator and answers whether a new attack may start.
 * The setters do nothing without a controller, while CanAttack then answers true, so a unit
 * without animation can still fight.
 */
#include "game/units/UnitAnimator.h"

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
    // The two lookups are independent: a missing override set does not keep the skeleton from
    // being applied.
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
        _animator->SetFloat(AttackSpeed, value);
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

bool UnitAnimator::CanAttack() const {
    const engine::Animator* playing = _animator.Get();
    if (playing == nullptr || playing->Controller() == nullptr) {
        return true;
    }
    const engine::Animator& animator = *playing;
    // A trigger already set means an attack is requested but its state may not have begun, so the
    // state name alone would not show it.
    if (animator.IsTriggerSet(AttackAnimation)) {
        return false;
    }
    // Asked by every fighter every frame: the state's name is fetched once.
    const std::string_view state = animator.CurrentStateName();
    if (state == DeathState || state == WinState) {
        return false;
    }
    if (state != AttackState) {
        return true;
    }
    const engine::AnimationClip* clip = animator.CurrentClip();
    if (clip == nullptr || clip->events.empty()) {
        return true;
    }
    // The share played is capped at one full pass, then turned into clip time. With a clip of 1.2
    // and the last event at 0.5, a share of 0.4 gives 0.48 and the answer is no; 0.5 gives 0.6 and
    // the answer is yes.
    const float played = std::min(animator.NormalizedTime(), 1.0f) * clip->length;
    return played > clip->events.back().time;
}

}  // namespace game
