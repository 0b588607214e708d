#pragma once
// A board unit that can fight: battle mode on the battle's start and end, targets, damage, death.

#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "game/board/MergedUnit.h"

namespace game {

class StatusBar;

class BattleUnit : public MergedUnit {
public:
    // Seconds of real time between target re-evaluations.
    static constexpr float UpdateTargetTime = 0.5f;

    engine::Event<> OnDeath;

    bool IsAllive() const { return _health > 0.0f; }
    bool IsBattleStarted() const { return _isBattleStarted; }
    BattleUnit* CurrentTarget() const { return _currentTarget.Get(); }
    // One hit; true when it killed the unit.
    bool TakeDamage(float damage);
    void PlayBomb();
    void PlayGible();

    void SetHealthBar(StatusBar* healthBar);
    StatusBar* HealthBar() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    virtual void SelectTarget();
    virtual void Attack() = 0;
    void SubscribeToDeath();

    engine::Ref<StatusBar> _healthBar;
    engine::Ref<BattleUnit> _currentTarget;
    bool _isBattleStarted = false;
    float nextUpdateTargetTime = 0.0f;

private:
    void OnBattleStarted();
    void OnBattleEnded();
    void Die();

    engine::Subscription _battleStart;
    engine::Subscription _battleEnd;
    std::vector<engine::Subscription> _deathSubscriptions;
};

}  // namespace game
