#pragma once
// A fighter that walks to its target and strikes it when in reach.

#include "game/combat/BattleUnit.h"

namespace game {

class MeleeUnit : public BattleUnit {
public:
    // Turning fraction per second of frame time.
    static constexpr float SpeedRotation = 2.0f;
    // The walker stops this far inside its reach (never closer than half of it), so that the crowd's
    // nudges and the agent's arrival tolerance cannot leave it standing just out of reach.
    static constexpr float ReachMargin = 0.5f;
    static float StoppingDistance(float attackRange);

    float AttackDelay() const { return _attackDelay; }
    float MinAttackDistance() const { return _minAttackDistance; }
    float NextAttack() const { return _nextAttack; }
    // The longest stretch of game time this fighter stood still with its target out of reach: a
    // fighter that can reach its target should never wait there for long.
    float LongestIdleOutsideReach() const { return _longestIdleOutsideReach; }

protected:
    void InitAdditionalData() override;
    void Attack() override;

private:
    // The blow, when the attack clip reaches its shoot moment.
    void Hit();
    // Counts the frame toward the idle stretch when the fighter stands still out of reach.
    void TrackIdle(bool outsideReach);

    float _attackDelay = 0.0f;
    float _minAttackDistance = 0.0f;
    float _nextAttack = 0.0f;
    float _idleOutsideReach = 0.0f;
    float _longestIdleOutsideReach = 0.0f;
    engine::Subscription _shoot;
};

}  // namespace game
