/*
 * Drives a fighter that closes in on its target and strikes once within reach. Attack picks a
 * target if there is none, then either sends the agent onward or halts it and starts the attack
 * clip when the cool-down allows. Damage is not dealt there: the model's OnShoot signal calls Hit,
 * which checks the situation anew. InitAdditionalData must have run first, since it sets the reach
 * and the cool-down and connects that signal.
 */
#include "game/combat/MeleeUnit.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/combat/StatusBar.h"
#include "game/units/GameUnit.h"
#include "game/units/UnitAnimator.h"

namespace game {

float MeleeUnit::StoppingDistance(float attackRange) {
    // A reach of 2 gives max(1.5, 1) = 1.5, and a reach of 0.6 gives max(0.1, 0.3) = 0.3. Below a
    // reach of 1 the half takes over, which keeps the distance positive for short weapons.
    return std::max(attackRange - ReachMargin, attackRange * 0.5f);
}

void MeleeUnit::InitAdditionalData() {
    _attackDelay = data->attackSpeed;
    _minAttackDistance = data->attackRange;
    if (engine::NavAgent* agent = _navigationAgent.Get()) {
        agent->SetStoppingDistance(StoppingDistance(data->attackRange));
        agent->SetSpeed(data->speed);
        agent->SetAngularSpeed(data->speedRotation);
    }
    ApplyNavigationRadius();
    if (StatusBar* bar = _healthBar.Get()) {
        bar->Setup(*this);
    }
    // The old connection is dropped even when there is no model now, so the unit does not go on
    // listening to an earlier one.
    _shoot.Reset();
    if (GameUnit* model = _gameUnit.Get()) {
        _shoot = model->OnShoot.Subscribe(this, &MeleeUnit::Hit);
    }
}

void MeleeUnit::Attack() {
    if (_currentTarget == nullptr) {
        SelectTarget();
    }
    BattleUnit* target = _currentTarget.Get();
    if (target == nullptr) {
        // The other side has nobody left: stand and wait for the battle's end.
        if (engine::NavAgent* agent = _navigationAgent.Get(); agent != nullptr && agent->IsEnabled()) {
            agent->SetIsStopped(true);
        }
        if (UnitAnimator* animator = _unitAnimator.Get()) {
            animator->Move(false);
        }
        return;
    }
    const glm::vec3 targetPosition = target->Positon();
    if (!data->isMachine) {
        TurnTowards(targetPosition, SpeedRotation);
    }
    engine::NavAgent* agent = _navigationAgent.Get();
    UnitAnimator* animator = _unitAnimator.Get();
    // Standing exactly at the reach counts as within it, and Hit compares the same way.
    const bool outsideReach = engine::Distance(Positon(), targetPosition) > _minAttackDistance;
    TrackIdle(outsideReach);
    if (outsideReach) {
        if (agent != nullptr && agent->IsEnabled()) {
            agent->SetIsStopped(false);
            agent->SetDestination(targetPosition);
        }
        if (animator != nullptr) {
            animator->Move(true);
        }
        return;
    }
    if (agent != nullptr && agent->IsEnabled()) {
        agent->SetIsStopped(true);
    }
    if (animator != nullptr) {
        animator->Move(false);
    }
    // The cool-down is the cheaper question and says no on most frames, so it goes first.
    const float now = GetEngine().GetTime().GameTime();
    if (now < _nextAttack) {
        return;
    }
    // A refusal here leaves _nextAttack untouched, so the fighter asks again next frame instead of
    // losing a whole cool-down.
    if (animator != nullptr && !animator->CanAttack()) {
        return;
    }
    _nextAttack = now + _attackDelay;
    // The shift applies to each attack anew: a delay of 1 second becomes something between 0.75
    // and 1.25.
    if (data->randomiseAttackSpeed) {
        _nextAttack += GetEngine().GetRandom().Range(-0.25f, 0.25f);
    }
    StartAttackAnimation();
    if (data->overrideAnimationIdle && animator != nullptr) {
        animator->AdditionalIdle(true);
    }
}

void MeleeUnit::TrackIdle(bool outsideReach) {
    // Slower than this a walker counts as standing.
    constexpr float StandingSpeed = 0.1f;
    const engine::NavAgent* agent = _navigationAgent.Get();
    // Without a working agent the fighter counts as standing. Speeds are compared squared, here
    // against 0.01, which spares a square root.
    const bool standing = agent == nullptr || !agent->IsEnabled() ||
                          engine::SqrMagnitude(agent->Velocity()) < StandingSpeed * StandingSpeed;
    // Moving or being in reach ends the stretch, so separate waits do not add up; the longest one
    // is kept.
    if (!outsideReach || !standing) {
        _idleOutsideReach = 0.0f;
        return;
    }
    _idleOutsideReach += GetEngine().GetTime().FrameTime();
    _longestIdleOutsideReach = std::max(_longestIdleOutsideReach, _idleOutsideReach);
}

// Time passes between the start of the clip and this moment, so the target may be gone or out of
// reach, or the fighter itself dead. The blow is then dropped, though its cool-down is already
// spent.
void MeleeUnit::Hit() {
    BattleUnit* target = _currentTarget.Get();
    if (target == nullptr || !IsAllive() ||
        engine::Distance(Positon(), target->Positon()) > _minAttackDistance || !IsBattleProcess()) {
        return;
    }
    if (data->isBomb) {
        target->PlayBomb();
    }
    if (data->isGible) {
        target->PlayGible();
    }
    target->TakeDamage(_damage);
}

}  // namespace game
