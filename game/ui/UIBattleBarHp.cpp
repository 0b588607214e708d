/*
 * Tracks two health values per army: the real one, which Refresh lowers at once, and a shown one
 * that the Smooth routine moves toward it and draws each frame. Init has to come first, as it sets
 * the maxima and starts the routine.
 */
#include "game/ui/UIBattleBarHp.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/combat/BattleUnit.h"

namespace game {

void UIBattleBarHp::SetBars(engine::Image* enemyBar, engine::Image* myBar) {
    _enemyBar = enemyBar;
    _myBar = myBar;
}

void UIBattleBarHp::Init(float myHp, float enemyHp) {
    _maxEnemy = _enemyHp = _enemyPrevHp = enemyHp;
    _maxMy = _myHp = _myPrevHp = myHp;
    // A second Init would otherwise leave two loops easing the same values, at double speed.
    StopRoutine(_smoothing);
    _smoothing = StartRoutine(Smooth());
    if (_enemyBar) {
        _enemyBar->SetFillAmount(1.0f);
    }
    if (_myBar) {
        _myBar->SetFillAmount(1.0f);
    }
}

void UIBattleBarHp::Refresh(BattleUnit* battleUnit, float damage) {
    if (battleUnit == nullptr) {
        return;
    }
    if (battleUnit->IsEnemy) {
        // A new hit first snaps the gauge to the previous target: at 100, a hit of 20 eases toward
        // 80, and a following 30 restarts from 80 toward 50.
        _enemyPrevHp = _enemyHp;
        _enemyHp -= damage;
    } else {
        _myPrevHp = _myHp;
        _myHp -= damage;
    }
}

engine::Routine UIBattleBarHp::Smooth() {
    while (true) {
        // Frames longer than 0.2 s would give more than 1 and overshoot.
        const float t = std::clamp(GetEngine().GetTime().FrameTime() * SmoothSpeed, 0.0f, 1.0f);
        _myPrevHp += (_myHp - _myPrevHp) * t;
        _enemyPrevHp += (_enemyHp - _enemyPrevHp) * t;
        Draw();
        co_await engine::NextFrame();
    }
}

void UIBattleBarHp::Draw() {
    // An army without health (nothing placed) reads as an empty gauge instead of dividing by zero.
    if (_myBar) {
        _myBar->SetFillAmount(_maxMy > 0.0f ? _myPrevHp / _maxMy : 0.0f);
    }
    if (_enemyBar) {
        _enemyBar->SetFillAmount(_maxEnemy > 0.0f ? _enemyPrevHp / _maxEnemy : 0.0f);
    }
}

}  // namespace game
