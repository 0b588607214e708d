/*
 * Runs one fighter through a battle: choosing a target, turning, taking damage and dying. The
 * battle start event switches its updates on; from then on each frame attacks and, at intervals,
 * picks the nearest opponent again. Choosing a target also enters this fighter in that target's
 * list of choosers, which Die walks to clear their targets. Damage passes through TakeDamage,
 * which informs the bar, the battle manager and the effects before it stores the new health and
 * calls Die at zero or below. Model, bar, agent and managers are held as references that may be
 * empty and are checked before use, whereas Die requires data to be set.
 */
#include "game/combat/BattleUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/BattleEffects.h"
#include "game/combat/BattleReservations.h"
#include "game/combat/StatusBar.h"
#include "game/content/Level.h"
#include "game/profile/User.h"
#include "game/services/AudioManager.h"
#include "game/services/IBattleManager.h"
#include "game/units/AssetsManager.h"
#include "game/units/GameUnit.h"
#include "game/units/ParticleManager.h"
#include "game/units/UnitAnimator.h"
#include "game/units/UnitTower.h"

namespace game {

void BattleUnit::SetHealthBar(StatusBar* healthBar) {
    _healthBar = healthBar;
}

StatusBar* BattleUnit::HealthBar() const {
    return _healthBar.Get();
}

void BattleUnit::SetNavigationAgent(engine::NavAgent* agent) {
    _navigationAgent = agent;
    if (agent != nullptr) {
        // Remembered before ApplyNavigationRadius may overwrite the agent's radius; machines get
        // this value back. Handing over an agent that was already narrowed to the soldier radius
        // would lose the original.
        _templateRadius = agent->Radius();
    }
}

// Depends on data, so it has to run again when the unit's kind changes. Without data the fighter
// counts as a soldier.
void BattleUnit::ApplyNavigationRadius() {
    if (engine::NavAgent* agent = _navigationAgent.Get()) {
        agent->SetRadius(data != nullptr && data->isMachine ? _templateRadius : SoldierRadius);
    }
}

engine::NavAgent* BattleUnit::NavigationAgent() const {
    return _navigationAgent.Get();
}

void BattleUnit::SetEffects(BattleEffects* effects) {
    _effects = effects;
}

void BattleUnit::SetHitEffects(engine::GameObject* bombFx, engine::GameObject* gibleFx) {
    _bombFx = bombFx;
    _gibleFx = gibleFx;
}

void BattleUnit::OnEnable() {
    // Room for the choosers is made here so that SubscribeToDeath need not allocate during battle
    // while their count stays within it.
    _chosenBy.reserve(User::SellCount);
    _battleStart = IBattleManager::OnBattleStart.Subscribe(this, &BattleUnit::OnBattleStarted);
    _battleEnd = IBattleManager::OnBattleEnd.Subscribe(this, &BattleUnit::OnBattleEnded);
}

// Die disables the component, so a fallen fighter no longer hears the end of the battle and does
// not play the win animation.
void BattleUnit::OnDisable() {
    _battleStart.Reset();
    _battleEnd.Reset();
}

void BattleUnit::OnBattleStarted() {
    if (engine::NavAgent* agent = _navigationAgent.Get(); agent != nullptr && !agent->IsEnabled()) {
        agent->SetEnabled(true);
    }
    _isBattleStarted = true;
    if (GameUnit* model = _gameUnit.Get()) {
        model->InBattle();
    }
}

void BattleUnit::OnBattleEnded() {
    _isBattleStarted = false;
    if (engine::NavAgent* agent = _navigationAgent.Get()) {
        agent->SetEnabled(false);
    }
    if (UnitAnimator* animator = _unitAnimator.Get()) {
        animator->Win();
    }
}

void BattleUnit::LightMergeCells(IBattleManager& battleManager) {
    for (const auto& ref : battleManager.GetAlly()) {
        BattleUnit* ally = ref.Get();
        // Two units are of one kind when they share the same data object; this unit's own cell is
        // left alone.
        if (ally != nullptr && ally != this && ally->data == data) {
            if (Sell* sell = ally->CurrentSell()) {
                sell->Refresh(true);
            }
        }
    }
}

void BattleUnit::OnUpdate() {
    if (!_isBattleStarted) {
        return;
    }
    // Attacking comes before choosing, so a target picked in this frame is first attacked in the
    // next one.
    Attack();
    const float now = GetEngine().GetTime().RealTime();
    // Choosing compares against the whole opposing side, so it runs at intervals instead of every
    // frame. The interval is measured in real time, not in summed frame times.
    if (now >= nextUpdateTargetTime) {
        SelectTarget();
        nextUpdateTargetTime = now + UpdateTargetTime;
    }
    if (GameUnit* model = _gameUnit.Get()) {
        if (UnitTower* tower = model->GetUnitTower()) {
            BattleUnit* target = _currentTarget.Get();
            // The tower is called without a target too, and gets null then.
            tower->Rotate(target != nullptr ? &target->GetGameObject() : nullptr);
        }
    }
}

bool BattleUnit::IsBattleProcess() const {
    const IBattleManager* battleManager = _battleManager.Get();
    return battleManager != nullptr && battleManager->IsBattleProcess();
}

const std::vector<engine::Ref<BattleUnit>>& BattleUnit::Opposing() const {
    // The function returns a reference, so the empty list must outlive the call; a local one would
    // dangle.
    static const std::vector<engine::Ref<BattleUnit>> none;
    const IBattleManager* battleManager = _battleManager.Get();
    if (battleManager == nullptr) {
        return none;
    }
    // Sides are relative to this fighter: an enemy picks among the allies, an ally among the
    // enemies.
    return IsEnemy ? battleManager->GetAlly() : battleManager->GetEnemies();
}

void BattleUnit::SelectTarget() {
    BattleUnit* best = nullptr;
    float bestDistance = 0.0f;
    const glm::vec3 position = Positon();
    for (const auto& ref : Opposing()) {
        BattleUnit* unit = ref.Get();
        if (unit == nullptr) {
            continue;
        }
        const float distance = engine::Distance(position, unit->Positon());
        // The strict comparison keeps the earlier unit in the list when two are equally far. With
        // nobody to choose from, the target becomes empty.
        if (best == nullptr || distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    _currentTarget = best;
    SubscribeToDeath();
}

float BattleUnit::HitsPerSecond() const {
    if (data == nullptr) {
        return 0.0f;
    }
    // A randomised cool-down may come a quarter of a second early; a tenth of a second is the floor.
    const float shortest = data->attackSpeed - (data->randomiseAttackSpeed ? 0.25f : 0.0f);
    return 1.0f / std::max(shortest, 0.1f);
}

// Adds to the totals, so it should run once per fighter for a given set of reservations; a second
// call would count the fighter twice.
void BattleUnit::ReserveForBattle(BattleReservations& reservations) {
    reservations.hitsPerSecond += HitsPerSecond();
    if (const AssetsManager* assets = _assetsManager.Get(); assets != nullptr && data != nullptr) {
        // A death plays its effect once, and every fighter may die while the others' still play.
        reservations.AddEffect(assets->GetParticle(data->isMachine ? AssetsManager::MachineDeathParticle
                                                                   : AssetsManager::HumanoidDeathParticle),
                               1.0f);
    }
}

void BattleUnit::SubscribeToDeath() {
    BattleUnit* target = _currentTarget.Get();
    if (target == nullptr) {
        return;
    }
    // Every unit this fighter ever chose clears its target when it dies; one entry per unit is
    // enough for that, however often the same unit is chosen again.
    for (const auto& chooser : target->_chosenBy) {
        if (chooser.Get() == this) {
            return;
        }
    }
    target->_chosenBy.emplace_back(this);
}

void BattleUnit::TurnTowards(glm::vec3 point, float factor) {
    engine::Transform& transform = GetTransform();
    glm::vec3 direction = point - transform.Position();
    // Height is dropped so that the fighter turns on the spot without tilting toward a higher or
    // lower target. What remains may be zero when the point is straight above or below, and then
    // there is no heading to take.
    direction.y = 0.0f;
    if (engine::SqrMagnitude(direction) < 1e-10f) {
        return;
    }
    // The share of the remaining turn made in this frame: factor 5 at 0.02 s gives 0.1. The clamp
    // stops a long frame from turning past the target.
    const float t = engine::Clamp01(factor * GetEngine().GetTime().FrameTime());
    const engine::Transform* parent = transform.Parent();
    // The parent's rotation belongs to the compared inputs because the heading below is a world
    // rotation; a turning parent changes it even when the local rotation stays the same.
    const glm::quat parentTurn = parent != nullptr ? parent->Rotation() : engine::Identity();
    const glm::quat before = transform.LocalRotation();
    // A standing fighter facing a standing target settles on its heading; the turn is a pure
    // function of these inputs, so once a step changed nothing, the same inputs change nothing again.
    if (_turnSettled && engine::BitwiseEqual(direction, _turnDirection) &&
        engine::BitwiseEqual(t, _turnStep) && engine::BitwiseEqual(parentTurn, _turnParent) &&
        engine::BitwiseEqual(before, _turnLocal)) {
        return;
    }
    // The facing depends on the direction alone, so it is worked out again only when that changes.
    if (!_hasFacing || !engine::BitwiseEqual(direction, _turnDirection)) {
        _facing = engine::LookRotation(direction, engine::kUp);
        _hasFacing = true;
    }
    // Stored before either way out below, so that the next call compares with the inputs of this
    // one.
    _turnDirection = direction;
    _turnStep = t;
    _turnParent = parentTurn;
    const glm::quat heading = transform.Rotation();
    // The blend only ever closes in on the heading, so near it every frame would trade one rounding
    // error for the next and move the model, its bar and its shadow by nothing anyone can see: a
    // fighter that close already faces its target, and stays put until something changes.
    if (Faces(heading, _facing)) {
        _turnLocal = before;
        _turnSettled = true;
        return;
    }
    transform.SetRotation(engine::Lerp(heading, _facing, t));
    _turnLocal = transform.LocalRotation();
    // Settled only if the blend left the local rotation identical to the last bit; any change
    // means the next frame has to go on turning.
    _turnSettled = engine::BitwiseEqual(before, _turnLocal);
}

bool BattleUnit::Faces(glm::quat heading, glm::quat facing) {
    // |dot| is the cosine of half the angle between the two; in double, as a float's last bit below
    // one already stands for some four hundredths of a degree.
    const double cosine =
        std::abs(static_cast<double>(heading.w) * facing.w + static_cast<double>(heading.x) * facing.x +
                 static_cast<double>(heading.y) * facing.y + static_cast<double>(heading.z) * facing.z);
    const double halfAngle = FacingTolerance * 0.5 * static_cast<double>(engine::kDeg2Rad);
    // Uses cos(x) ≈ 1 - x²/2 for small angles, which avoids an inverse cosine. For a tolerance of
    // 0.1 degrees the half angle is about 0.00087 radians and the limit lies some 3.8e-7 below
    // one.
    return cosine >= 1.0 - halfAngle * halfAngle * 0.5;
}

void BattleUnit::StartAttackAnimation() {
    UnitAnimator* animator = _unitAnimator.Get();
    if (animator != nullptr) {
        animator->Attack();
    }
    // With no animator, or one without a controller, the model is told to shoot directly, as there
    // is no attack animation to wait for.
    if (animator == nullptr || !animator->HasController()) {
        if (GameUnit* model = _gameUnit.Get()) {
            model->OnAnimationShoot();
        }
    }
}

bool BattleUnit::TakeDamage(float damage) {
    const float health = _health;
    // Capped at the health left, so excess damage earns no reward and is not shown: a hit of 50 on
    // 30 health deals 30, while the stored health becomes -20.
    const float dealt = std::min(health, damage);
    if (StatusBar* bar = _healthBar.Get()) {
        bar->Refresh(health - damage, _maxHealth);
    }
    IBattleManager* battleManager = _battleManager.Get();
    // Only enemies pay a reward, and the total must be above zero because it is the divisor.
    if (IsEnemy && battleManager != nullptr && battleManager->TotalEnemyEnemiesHp() > 0) {
        const Level* level = battleManager->CurrentLevel();
        // Pays the part of the level's reward that matches the part of the enemy side's health
        // removed: 30 dealt out of 300 with a reward of 100 gives 10.
        const float share = dealt / static_cast<float>(battleManager->TotalEnemyEnemiesHp()) *
                            (level != nullptr ? level->levelReward : 0.0f);
        // The share goes both to the battle's own tally and to the player's balance, so the two
        // must be changed together.
        battleManager->AddReward(share);
        User::SetBalance(User::Balance() + share);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Play(SoundType::Damage);
    }
    if (battleManager != nullptr) {
        battleManager->OnDamageReceived(this, dealt);
    }
    // A unit that had no health left before this hit gets no flash or number.
    if (BattleEffects* effects = _effects.Get(); effects != nullptr && health > 0.0f) {
        effects->Hit(*this, dealt);
    }
    // Stored after the calls above, so during them the unit still holds its health from before the
    // hit.
    _health = health - damage;
    if (_health <= 0.0f) {
        Die();
        return true;
    }
    return false;
}

void BattleUnit::Die() {
    GameUnit* model = _gameUnit.Get();
    if (data->needAdditionalAnimation && model != nullptr) {
        model->PlayAdditionalAnimationDeath();
    }
    if (_assetsManager && _particleManager) {
        // Fire and smoke for a machine, a puff of dust for a soldier.
        _particleManager->Play(
            Positon(), _assetsManager->GetParticle(data->isMachine ? AssetsManager::MachineDeathParticle
                                                                   : AssetsManager::HumanoidDeathParticle));
    }
    // The cell is emptied only if it still holds this unit; it may have been given another one.
    if (Sell* sell = _currentSell.Get(); sell != nullptr && sell->GetMergedUnit() == this) {
        sell->SetUnit(nullptr);
    }
    if (IBattleManager* battleManager = _battleManager.Get()) {
        // The manager is told before the OnDeath listeners run, so they see the battle after it
        // has handled this loss.
        battleManager->OnCountUnitChanged(this);
    }
    OnDeath.Invoke();
    for (const auto& ref : _chosenBy) {
        if (BattleUnit* chooser = ref.Get()) {
            // Choosers stay without a target until their next selection. Entries are not removed
            // when a fighter switches targets, so the death of an earlier choice also clears its
            // current one.
            chooser->_currentTarget.Reset();
        }
    }
    if (UnitAnimator* animator = _unitAnimator.Get()) {
        animator->Death();
    }
    if (StatusBar* bar = _healthBar.Get()) {
        bar->GetGameObject().SetActive(false);
    }
    // A side's ring marks who still fights; the fallen keep only their shadow.
    if (engine::SpriteRenderer* ring = model != nullptr ? model->SideRing() : nullptr) {
        ring->GetGameObject().SetActive(false);
    }
    // Ends the frame updates, and with them attacking and choosing targets.
    SetEnabled(false);
    if (engine::NavAgent* agent = _navigationAgent.Get(); agent != nullptr && agent->IsEnabled()) {
        // Both kinds stop moving, but a machine's agent stays enabled while a soldier's is
        // switched off.
        agent->SetIsStopped(true);
        if (!data->isMachine) {
            agent->SetEnabled(false);
        }
    }
    if (data->isMachine && model != nullptr) {
        model->Death();
    }
    if (BattleEffects* effects = _effects.Get()) {
        // Comes last, after the death handling of animator and model, and records the height from
        // which a soldier will sink.
        effects->Died(*this);
    }
}

// Uses one effect object over and over: a new call moves it to the model's current hit point and
// plays it again. Without a model it plays where it stands. It is activated before its particles
// are started.
void BattleUnit::PlayEffect(engine::GameObject* effect) {
    if (effect == nullptr) {
        return;
    }
    if (GameUnit* model = _gameUnit.Get()) {
        effect->GetTransform().SetPosition(model->HitPoint());
    }
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
        particles->Play();
    }
}

void BattleUnit::PlayBomb() {
    PlayEffect(_bombFx.Get());
}

void BattleUnit::PlayGible() {
    PlayEffect(_gibleFx.Get());
}

}  // namespace game
