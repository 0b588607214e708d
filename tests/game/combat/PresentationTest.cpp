#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/combat/StatusBar.h"
#include "game/combat/UnitAnimator.h"
#include "game/combat/UnitTower.h"
#include "tests/game/combat/BattleFixture.h"

namespace combat_test {
namespace {

using game::AttackType;

class PresentationTest : public BattleFixture {};

TEST_F(PresentationTest, HealthBarsAreTintedBySideTiltedAndTrailTheLastHit) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 0);
    PlaceEnemies({"VRAPTOR"}, {0});
    game::BattleUnit* enemy = EnemyOn(0);
    EXPECT_EQ(ally->HealthBar()->Tint(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(enemy->HealthBar()->Tint(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

    game::StatusBar& bar = *enemy->HealthBar();  // in the lobby, where nobody hits it
    bar.Refresh(60.0f, 100.0f);
    bar.Refresh(40.0f, 100.0f);  // a second hit at once: the trail restarts from the health before it
    EXPECT_FLOAT_EQ(bar.Fill(), 0.4f);
    EXPECT_FLOAT_EQ(bar.PrevValue(), 0.6f);
    bar.Refresh(-20.0f, 100.0f);
    EXPECT_FLOAT_EQ(bar.Fill(), 0.0f);
    EXPECT_FLOAT_EQ(bar.PrevValue(), 0.4f);
    RunFrames(60);
    // One second closes about two thirds of the gap; below zero the trail shows empty.
    EXPECT_NEAR(bar.PrevValue(), -0.2f + 0.6f * std::pow(1.0f - 1.0f / 60.0f, 60.0f), 1e-3f);
    RunFrames(240);
    EXPECT_LT(bar.PrevValue(), 0.0f);
    EXPECT_FLOAT_EQ(bar.SlowFill(), 0.0f);

    Battle().StartBattle();
    RunFrames(30);  // both turn toward each other
    const glm::quat tilt = engine::Euler(game::StatusBar::Tilt, 0.0f, 0.0f);
    for (game::BattleUnit* unit : {ally, enemy}) {
        EXPECT_TRUE(engine::ApproximatelyEqual(unit->HealthBar()->GetTransform().Rotation(), tilt));
    }
}

TEST_F(PresentationTest, TurretFollowsItsTargetWithoutTiltingAndIgnoresNoTarget) {
    LoadScene("Turret", [](engine::Scene&) {});
    RunFrames(1);
    engine::GameObject* turretObject = GetScene().CreateGameObject("Turret");
    auto* tower = turretObject->AddComponent<game::UnitTower>();
    engine::GameObject* target = GetScene().CreateGameObject("Target");
    target->GetTransform().SetPosition({10.0f, 4.0f, 10.0f});
    RunFrames(1);
    tower->Rotate(nullptr);
    EXPECT_TRUE(engine::ApproximatelyEqual(turretObject->GetTransform().Rotation(), engine::Identity()));
    for (int frame = 0; frame < 120; ++frame) {
        tower->Rotate(target);
        RunFrames(1);
        const glm::quat rotation = turretObject->GetTransform().Rotation();
        EXPECT_NEAR(rotation.x, 0.0f, 1e-6f);
        EXPECT_NEAR(rotation.z, 0.0f, 1e-6f);
    }
    const glm::vec3 forward = turretObject->GetTransform().Forward();
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
}

TEST_F(PresentationTest, ANewAttackWaitsUntilTheLastBlowLandedAndNeverAfterDeath) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 0);
    game::UnitAnimator& animator = *ally->GetUnitAnimator();
    ASSERT_TRUE(animator.HasController());
    EXPECT_TRUE(animator.CanAttack());
    animator.Attack();
    EXPECT_FALSE(animator.CanAttack());  // the attack has not started yet
    RunFrames(static_cast<int>(SoldierShootTime * 60.0f) - 3);
    EXPECT_EQ(animator.GetAnimator()->CurrentStateName(), "attack");
    EXPECT_FALSE(animator.CanAttack());  // the blow has not landed
    RunFrames(6);
    EXPECT_TRUE(animator.CanAttack());
    animator.Death();
    RunFrames(2);
    EXPECT_FALSE(animator.CanAttack());
}

}  // namespace
}  // namespace combat_test
