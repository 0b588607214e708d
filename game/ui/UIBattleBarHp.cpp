/*
 * Tracks two armies' health and shows it as two gauges meeting in the middle of one bar. Each side
 * has a target value, which a hit lowers at once, and a shown value, which the endless Smooth
 * routine moves toward the target and draws as a share of the maximum. Init has to come before the
 * first hit, since it sets the maxima and starts that routine.
 */
#include "game/ui/UIBattleBarHp.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/combat/BattleUnit.h"
#include "game/content/ArtPalette.h"
#include "game/services/UiKit.h"

namespace game {

UIBattleBarHp* UIBattleBarHp::Build(const UiKit& kit, engine::Transform& parent) {
    const ArtPalette& colors = kit.Colors();
    engine::GameObject* bar = kit.Placed("UIBattleBarHp", parent);
    kit.Panel(*bar, colors.plate, false);
    auto gauge = [&](const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec4 color,
                     int origin) {
        engine::GameObject* object =
            kit.Element(name, bar->GetTransform(), anchorMin, anchorMax, {0.0f, 0.0f}, {-12.0f, -12.0f});
        engine::Image* image = kit.Fill(*object, color, false);
        image->SetImageType(engine::Image::Type::Filled);
        image->SetFillOrigin(origin);
        return image;
    };
    // Origin 1 pins this fill to its right edge, the middle of the bar, so lost health shrinks
    // toward the centre; the enemy's origin 0 mirrors it.
    engine::Image* myBar = gauge("MyHp", {0.0f, 0.0f}, {0.5f, 1.0f}, colors.ally, 1);
    engine::Image* enemyBar = gauge("EnemyHp", {0.5f, 0.0f}, {1.0f, 1.0f}, colors.enemy, 0);
    auto* battleBar = bar->AddComponent<UIBattleBarHp>();
    battleBar->SetBars(enemyBar, myBar);
    bar->SetActive(false);
    return battleBar;
}

void UIBattleBarHp::SetBars(engine::Image* enemyBar, engine::Image* myBar) {
    _enemyBar = enemyBar;
    _myBar = myBar;
}

void UIBattleBarHp::Init(float myHp, float enemyHp) {
    _maxEnemy = _enemyHp = _enemyPrevHp = enemyHp;
    _maxMy = _myHp = _myPrevHp = myHp;
    // A second Init must end the earlier loop, or two would ease the same values in one frame.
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
        // The shown value first jumps to the old target, so a quick second hit drops any easing
        // still left from the one before.
        _enemyPrevHp = _enemyHp;
        _enemyHp -= damage;
    } else {
        _myPrevHp = _myHp;
        _myHp -= damage;
    }
}

engine::Routine UIBattleBarHp::Smooth() {
    while (true) {
        // The clamp stops a long frame from overshooting: 0.02 s gives a step of 0.1 of the gap,
        // 0.3 s would give 1.5 and is cut to 1.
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
