/*
 * Drives a fighter that stays in place and shoots. Attack chooses a target, turns toward it and
 * starts the attack clip when the cool-down allows; the model's OnShoot signal then calls
 * SpawnArrow, which takes a projectile from this unit's own pool. Damage waits for a third step,
 * the callback given to the projectile, which checks again whether the hit still counts.
 * ReserveForBattle fills the pool beforehand from the template set in InitAdditionalData, so that
 * call has to come first.
 */
#include "game/combat/RangeUnit.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/combat/Arrow.h"
#include "game/combat/BattleReservations.h"
#include "game/combat/StatusBar.h"
#include "game/content/ProjectileTemplate.h"
#include "game/units/AssetsManager.h"
#include "game/units/GameUnit.h"
#include "game/units/ILocationProvider.h"
#include "game/units/UnitAnimator.h"

namespace game {

namespace {
// The opposing grids have fifteen cells, five to a row; a lane is one column of them.
constexpr int RowLength = 5;
constexpr int LastCell = 14;
// Farther than a shot ever flies: from a corner of one expanded grid to the far corner of the other.
constexpr float FieldLength = 110.0f;
}  // namespace

void RangeUnit::InitAdditionalData() {
    _attackDelay = data->attackSpeed;
    _arrowTemplate = data->arrowTemplate;
    // A ranged fighter never walks, but the walkers steer around it as around any other unit.
    ApplyNavigationRadius();
    if (StatusBar* bar = _healthBar.Get()) {
        bar->Setup(*this);
    }
    // Resetting first also covers a unit that has no model now: it stops listening to the one it
    // had.
    _shoot.Reset();
    if (GameUnit* model = _gameUnit.Get()) {
        _shoot = model->OnShoot.Subscribe(this, &RangeUnit::SpawnArrow);
    }
}

void RangeUnit::SelectTarget() {
    // The search starts at the unit's own cell number in the opposing grid and stays in that
    // column. From cell 7 an enemy looks at 7 and 2, while the other side looks at 7 and 12; the
    // next step leaves the range 0 to 14 and ends the loop. Empty cells and dead units are passed
    // over.
    const int n = SellNumber();
    ILocationProvider* opposing = _enemiesProvider.Get();
    BattleUnit* found = nullptr;
    if (opposing != nullptr && n >= 0) {
        const int step = IsEnemy ? -RowLength : RowLength;
        for (int index = n; index >= 0 && index <= LastCell && found == nullptr; index += step) {
            BattleUnit* unit = opposing->GetUnitSell(index);
            found = unit != nullptr && unit->IsAllive() ? unit : nullptr;
        }
    }
    if (found != nullptr) {
        // The target is stored before SubscribeToDeath, which is given no argument of its own.
        _currentTarget = found;
        SubscribeToDeath();
        return;
    }
    // An empty lane, a missing provider or a negative cell number all end up at the base class's
    // choice of the nearest fighter.
    BattleUnit::SelectTarget();
}

void RangeUnit::Attack() {
    if (_currentTarget == nullptr) {
        SelectTarget();
    }
    BattleUnit* target = _currentTarget.Get();
    if (target == nullptr) {
        return;  // nobody left on the other side
    }
    // Turning comes before the cool-down check, so the fighter keeps following its target between
    // shots.
    TurnTowards(target->Positon(), data->speedRotation);
    // The cool-down is the cheaper question and says no on most frames, so it goes first.
    const float now = GetEngine().GetTime().GameTime();
    if (now < _nextAttack) {
        return;
    }
    UnitAnimator* animator = _unitAnimator.Get();
    if (animator != nullptr && !animator->CanAttack()) {
        return;
    }
    // The next attack is timed from now, not from when this one was due, so a late shot is not
    // followed by a hurried one.
    _nextAttack = now + _attackDelay;
    if (data->randomiseAttackSpeed) {
        _nextAttack += GetEngine().GetRandom().Range(-0.25f, 0.25f);
    }
    if (data->overrideAnimationIdle && animator != nullptr) {
        animator->AdditionalIdle(true);
    }
    StartAttackAnimation();
    if (data->needAdditionalAnimation) {
        if (GameUnit* model = _gameUnit.Get()) {
            model->PlayAdditionalAnimation();
        }
    }
}

void RangeUnit::ReserveForBattle(BattleReservations& reservations) {
    BattleUnit::ReserveForBattle(reservations);
    if (_arrowTemplate == nullptr) {
        return;
    }
    // An arc lands at its last key; a straight shot crosses the field at its speed.
    const float flight = _arrowTemplate->arc && !_arrowTemplate->arcCurve.empty()
                             ? _arrowTemplate->arcCurve.back().time
                             : FieldLength / std::max(_arrowTemplate->speed, 1.0f);
    // Shots per second times seconds of flight gives the number in the air at once: 2 per second
    // over 5 seconds makes 10. One more copy is kept on top of the rounded figure.
    const float inFlight = HitsPerSecond() * flight;
    _projectiles.Reserve(GetScene(), *_arrowTemplate, _assetsManager.Get(),
                         BattleReservations::RoundUp(inFlight) + 1);
    if (const AssetsManager* assets = _assetsManager.Get();
        assets != nullptr && !_arrowTemplate->impactParticle.empty()) {
        if (const ParticleTemplate* impact = assets->GetParticle(_arrowTemplate->impactParticle)) {
            // Shots come in volleys, so impacts bunch: twice the even rate.
            reservations.AddEffect(impact, 2.0f * HitsPerSecond() * impact->duration);
        }
    }
}

void RangeUnit::OnDestroy() {
    // Clearing the pool here destroys the spent copies while the scene can still be reached, and
    // leaves the pool's destructor nothing to do.
    _projectiles.Clear(GetScene());
    BattleUnit::OnDestroy();
}

void RangeUnit::SpawnArrow() {
    GameUnit* model = _gameUnit.Get();
    // The clip started earlier, so target, model and shooter are checked again at the moment of
    // release.
    if (_currentTarget == nullptr || model == nullptr || !IsAllive()) {
        return;
    }
    glm::vec3 launch = model->ArrowPoint();
    if (const int count = model->LaunchPointCount(); count > 0) {
        // The index moves on before it is used: with three points, 0 leads to 1, 1 to 2 and 2 back
        // to 0. An index too high for the present model also returns to 0.
        _launchIndex = _launchIndex + 1 < count ? _launchIndex + 1 : 0;
        launch = model->LaunchPoint(_launchIndex);
    }
    BattleUnit* target = _currentTarget.Get();
    // The random pick holds for this one shot; _currentTarget, which the fighter keeps facing, is
    // not changed. If the picked entry is empty, the shot goes to the current target.
    if (data->randomiseTarget) {
        const auto& opposing = Opposing();
        if (!opposing.empty()) {
            const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(opposing.size()));
            if (BattleUnit* random = opposing[static_cast<size_t>(pick)].Get()) {
                target = random;
            }
        }
    }
    GameUnit* targetModel = target->GetGameUnit();
    if (_arrowTemplate == nullptr || targetModel == nullptr) {
        return;
    }
    Arrow* arrow = _projectiles.Spawn(GetScene(), *_arrowTemplate, _assetsManager.Get(), launch,
                                      engine::AngleAxis(LaunchPitch, glm::vec3(1.0f, 0.0f, 0.0f)));
    _lastArrow = arrow;
    // The callback can run after either fighter has been removed, so it holds references that can
    // be tested instead of plain pointers. Damage and effect flags are copied, which fixes them at
    // the moment of firing.
    engine::Ref<BattleUnit> chosen(target);
    engine::Ref<RangeUnit> self(this);
    const float damage = _damage;
    const bool isBomb = data->isBomb;
    const bool isGible = data->isGible;
    arrow->Shoot(
        [chosen, self, damage, isBomb, isGible] {
            BattleUnit* hit = chosen.Get();
            // The shooter is asked whether it exists and whether the battle is on, but not whether
            // it is alive. A target that died while the shot was in the air takes no second blow
            // and shows no effect.
            if (hit == nullptr || !hit->IsAllive() || !self || !self->IsBattleProcess()) {
                return;
            }
            hit->TakeDamage(damage);
            if (isBomb) {
                hit->PlayBomb();
            }
            if (isGible) {
                hit->PlayGible();
            }
        },
        targetModel->HitPointTransform(), _particleManager.Get(), data->randomiseArrowShootPosition);
}

}  // namespace game
