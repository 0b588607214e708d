#pragma once
// The battle bar: one health gauge per army, easing toward the health left after each hit.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

class BattleUnit;
class UiKit;

class UIBattleBarHp : public engine::Component {
public:
    // Builds the bar, hidden, at the kit's UIBattleBarHp rect on `parent`: the player's gauge fills from
    // the middle to the left, the enemy's to the right, each in its army's colour.
    static UIBattleBarHp* Build(const UiKit& kit, engine::Transform& parent);

    // The gauges ease toward the target at this rate per second of game time.
    static constexpr float SmoothSpeed = 5.0f;

    void SetBars(engine::Image* enemyBar, engine::Image* myBar);

    // The armies' total health at battle start; both are expected to be positive.
    void Init(float myHp, float enemyHp);
    // A hit on either side, with the health the unit actually lost.
    void Refresh(BattleUnit* battleUnit, float damage);

    float MyHp() const { return _myHp; }
    float EnemyHp() const { return _enemyHp; }
    float MyShownHp() const { return _myPrevHp; }
    float EnemyShownHp() const { return _enemyPrevHp; }

private:
    engine::Routine Smooth();
    void Draw();

    engine::Ref<engine::Image> _enemyBar;
    engine::Ref<engine::Image> _myBar;
    float _enemyHp = 0.0f;
    float _myHp = 0.0f;
    float _enemyPrevHp = 0.0f;
    float _myPrevHp = 0.0f;
    float _maxEnemy = 0.0f;
    float _maxMy = 0.0f;
    engine::RoutineHandle _smoothing;
};

}  // namespace game
