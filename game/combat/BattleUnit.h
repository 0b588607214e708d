#pragma once
// A board unit that can fight: battle mode on the battle's start and end, targets, damage, death.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "game/units/MergedUnit.h"

namespace engine {
class NavAgent;
}

namespace game {

struct BattleReservations;

class BattleEffects;
class StatusBar;

class BattleUnit : public MergedUnit {
public:
    // Seconds of real time between target re-evaluations.
    static constexpr float UpdateTargetTime = 0.5f;
    // Degrees off its target's heading within which a fighter counts as facing it and stops turning.
    static constexpr double FacingTolerance = 0.01;

    engine::Event<> OnDeath;

    bool IsAllive() const { return _health > 0.0f; }
    bool IsBattleStarted() const { return _isBattleStarted; }
    BattleUnit* CurrentTarget() const { return _currentTarget.Get(); }
    float NextUpdateTargetTime() const { return nextUpdateTargetTime; }
    // One hit; true when it killed the unit.
    bool TakeDamage(float damage);
    // This unit's bomb or gib effect at its model's hit point.
    void PlayBomb();
    void PlayGible();

    // Hits this fighter can land in a second at most: its attacks come no faster than its shortest
    // cool-down.
    virtual float HitsPerSecond() const;
    // Makes ready what this fighter's own attacks use and adds what its hits and its death ask of the
    // scene's shared sound and effect players.
    virtual void ReserveForBattle(BattleReservations& reservations);

    // Set on the template.
    void SetHealthBar(StatusBar* healthBar);
    StatusBar* HealthBar() const;
    // The template's agent; its radius is the one a machine keeps, whatever stage the unit had before.
    void SetNavigationAgent(engine::NavAgent* agent);
    engine::NavAgent* NavigationAgent() const;
    // A soldier's agent radius, of either kind; machines keep their template's.
    static constexpr float SoldierRadius = 0.3f;
    void SetHitEffects(engine::GameObject* bombFx, engine::GameObject* gibleFx);
    engine::GameObject* BombFx() const { return _bombFx.Get(); }
    engine::GameObject* GibleFx() const { return _gibleFx.Get(); }
    // The field's hit and death feedback; none shows none.
    void SetEffects(BattleEffects* effects);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void LightMergeCells(IBattleManager& battleManager) override;

    // Nearest opposing fighter, the earlier one on ties; none when the other side has nobody left.
    virtual void SelectTarget();
    virtual void Attack() = 0;
    void SubscribeToDeath();
    // The fighters of the other side, in the battle manager's order (empty without a manager).
    const std::vector<engine::Ref<BattleUnit>>& Opposing() const;
    // Blends the unit's heading toward the point, about the vertical axis only, until it faces it.
    void TurnTowards(glm::vec3 point, float factor);
    // Whether the two headings are within FacingTolerance of each other.
    static bool Faces(glm::quat heading, glm::quat facing);
    // Starts the attack clip; a model without animation data lands its blow at once.
    void StartAttackAnimation();
    bool IsBattleProcess() const;
    // Gives the agent the radius of the current stage: a soldier's, or the template's for a machine
    // (a soldier merged into a vehicle gets the vehicle's room back).
    void ApplyNavigationRadius();

    engine::Ref<engine::NavAgent> _navigationAgent;
    float _templateRadius = SoldierRadius;
    engine::Ref<StatusBar> _healthBar;
    engine::Ref<engine::GameObject> _bombFx;
    engine::Ref<engine::GameObject> _gibleFx;
    engine::Ref<BattleEffects> _effects;
    engine::Ref<BattleUnit> _currentTarget;
    bool _isBattleStarted = false;
    float nextUpdateTargetTime = 0.0f;

private:
    void OnBattleStarted();
    void OnBattleEnded();
    void Die();
    void PlayEffect(engine::GameObject* effect);

    engine::Subscription _battleStart;
    engine::Subscription _battleEnd;
    // The fighters that ever chose this one as their target, in the order they first did: each loses
    // its target when this one dies. Room for a full opposing grid is kept from the lobby on, so the
    // battle adds none.
    std::vector<engine::Ref<BattleUnit>> _chosenBy;
    // The last heading step's inputs and outcome, so a settled heading costs no turn.
    glm::vec3 _turnDirection{0.0f};
    glm::quat _turnParent{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _turnLocal{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _facing{1.0f, 0.0f, 0.0f, 0.0f};
    float _turnStep = 0.0f;
    bool _turnSettled = false;
    bool _hasFacing = false;
};

}  // namespace game
