#pragma once
// A fighter that stays in its cell, turns to its target and fires projectiles.

#include "game/combat/BattleUnit.h"
#include "game/combat/ProjectilePool.h"

namespace game {

class Arrow;
struct ProjectileTemplate;

class RangeUnit : public BattleUnit {
public:
    // Projectiles leave rotated this far about the world x axis.
    static constexpr float LaunchPitch = -90.0f;

    float AttackDelay() const { return _attackDelay; }
    float NextAttack() const { return _nextAttack; }
    int LaunchIndex() const { return _launchIndex; }
    const ProjectileTemplate* ArrowTemplate() const { return _arrowTemplate; }
    // The projectile fired last, if any.
    Arrow* LastArrow() const { return _lastArrow.Get(); }
    // The copies this fighter keeps for its shots.
    const ProjectilePool& Projectiles() const { return _projectiles; }

    // Keeps as many copies of its shot as can be in flight at once, and adds their impact effects.
    void ReserveForBattle(BattleReservations& reservations) override;

protected:
    void InitAdditionalData() override;
    // Its own lane of the opposing grid first, then the nearest fighter.
    void SelectTarget() override;
    void Attack() override;
    void OnDestroy() override;

private:
    // The shot, when the attack clip reaches its shoot moment.
    void SpawnArrow();

    const ProjectileTemplate* _arrowTemplate = nullptr;
    float _attackDelay = 0.0f;
    float _nextAttack = 0.0f;
    int _launchIndex = 0;
    engine::Subscription _shoot;
    engine::Ref<Arrow> _lastArrow;
    ProjectilePool _projectiles;
};

}  // namespace game
