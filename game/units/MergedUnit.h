#pragma once
// A unit standing on a grid: created on a cell, dragged, snapped to the nearest cell, merged, sold.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "game/content/Unit.h"
#include "game/units/IDragable.h"
#include "game/units/Sell.h"

namespace game {

class AssetsManager;
class IBattleManager;
class GameUnit;
class ILocationProvider;
class ParticleManager;
class UnitAnimator;
struct ParticleTemplate;

class MergedUnit : public engine::Component, public IDragable {
public:
    // The height a dragged unit rises to.
    static constexpr float LocationHeight = 11.4f;
    static constexpr float FlightSpeed = 20.0f;
    static constexpr float RemoveDuration = 0.25f;

    // The kind of the current stage; replaced by its next stage on a merge.
    const Unit* data = nullptr;
    bool IsEnemy = false;

    // The only initialisation: the unit lands on the nearest cell before this returns.
    void Create(const Unit& data, ILocationProvider* locationProvider, IBattleManager* battleManager,
                bool isEnemy, AssetsManager* assetsManager, ParticleManager* particleManager,
                ILocationProvider* enemiesProvider, bool isBuy);

    glm::vec3 Positon() const override;
    // A unit being sold has let go of its cell and its saved entry: lifted again, it would land on a
    // neighbour's cell and its sale would then delete the neighbour's entry.
    bool CanDrag() const override { return !IsFly() && !IsEnemy && !_isRemoving; }
    void Drag(glm::vec3 position) override;
    void Magnetize() override;
    void ReturnToSell() override;

    GameUnit* GetGameUnit() const { return _gameUnit.Get(); }
    UnitAnimator* GetUnitAnimator() const { return _unitAnimator.Get(); }
    Sell* CurrentSell() const { return _currentSell.Get(); }
    // -1 while the unit has no cell.
    int SellNumber() const {
        const Sell* sell = _currentSell.Get();
        return sell != nullptr ? sell->number : -1;
    }
    bool IsFly() const { return static_cast<bool>(_moveRoutine); }
    bool IsRemoving() const { return _isRemoving; }
    float Health() const { return _health; }
    // The health a fresh unit of its kind starts with here and the damage of its hits: the kind's own,
    // scaled for a level's enemies.
    float MaxHealth() const { return _maxHealth; }
    float Damage() const { return _damage; }
    // Before Create: the level's factors on the kind's health and damage (enemies only).
    void SetStatScale(float healthScale, float damageScale) {
        _healthScale = healthScale;
        _damageScale = damageScale;
    }

    // Set on the template: the parent of the model and the unit's own effects.
    void SetUnitRoot(engine::Transform* unitRoot) { _unitRoot = unitRoot; }
    void SetParticles(const ParticleTemplate* mergeParticle, const ParticleTemplate* buyParticle);

protected:
    virtual void InitAdditionalData() = 0;
    // While this unit is dragged: lights the cells of the side's units it would merge with. Only
    // fighters are listed by the battle, so a plain board unit lights none.
    virtual void LightMergeCells(IBattleManager& battleManager) { (void)battleManager; }
    void OnDestroy() override;

    engine::Ref<Sell> _currentSell;
    engine::Ref<GameUnit> _gameUnit;
    engine::Ref<IBattleManager> _battleManager;
    engine::Ref<UnitAnimator> _unitAnimator;
    float _health = 0.0f;
    float _maxHealth = 0.0f;
    float _damage = 0.0f;
    engine::Ref<AssetsManager> _assetsManager;
    engine::Ref<ParticleManager> _particleManager;
    engine::Ref<ILocationProvider> _enemiesProvider;
    engine::Ref<ILocationProvider> _locationProvider;

private:
    void UpdateUnitData();
    engine::Routine MoveToSell(engine::Ref<Sell> sell);
    bool TryMerge(MergedUnit* mergedMergedUnit);
    void SetUnitSell(Sell* sell);
    engine::Routine RemoveRoutine(engine::Ref<Sell> formerSell);
    void PlayParticle(const ParticleTemplate* particle);

    engine::Ref<engine::Transform> _unitRoot;
    const ParticleTemplate* _particle = nullptr;
    const ParticleTemplate* _buyParticle = nullptr;
    engine::RoutineHandle _moveRoutine;
    bool _isRemoving = false;
    float _healthScale = 1.0f;
    float _damageScale = 1.0f;
};

}  // namespace game
