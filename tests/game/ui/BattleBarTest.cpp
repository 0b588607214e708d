// The battle bar's gauges: full at the start, and after each hit they ease from the health before it
// toward the health after it, a fifth of the way per 1/25 s of game time, each side on its own.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/combat/MeleeUnit.h"
#include "game/ui/UIBattleBarHp.h"
#include "tests/support/EngineFixture.h"

namespace {

class BattleBarTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        bar = GetScene().CreateGameObject("UIBattleBarHp")->AddComponent<game::UIBattleBarHp>();
        enemyBar =
            GetScene().CreateGameObject("EnemyBar", &bar->GetTransform())->AddComponent<engine::Image>();
        myBar = GetScene().CreateGameObject("MyBar", &bar->GetTransform())->AddComponent<engine::Image>();
        bar->SetBars(enemyBar, myBar);
        enemy = GetScene().CreateGameObject("Enemy")->AddComponent<game::MeleeUnit>();
        enemy->IsEnemy = true;
        ally = GetScene().CreateGameObject("Ally")->AddComponent<game::MeleeUnit>();
        Step();
        bar->Init(200.0f, 100.0f);
    }

    game::UIBattleBarHp* bar = nullptr;
    engine::Image* enemyBar = nullptr;
    engine::Image* myBar = nullptr;
    game::MeleeUnit* enemy = nullptr;
    game::MeleeUnit* ally = nullptr;
};

TEST_F(BattleBarTest, AHitEasesItsSidesGaugeTowardTheHealthLeftAndLeavesTheOtherSide) {
    EXPECT_FLOAT_EQ(enemyBar->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(myBar->FillAmount(), 1.0f);

    bar->Refresh(enemy, 30.0f);
    EXPECT_FLOAT_EQ(bar->EnemyHp(), 70.0f);
    EXPECT_FLOAT_EQ(bar->EnemyShownHp(), 100.0f);
    // One frame of 1/60 s moves 5/60 of the way: 100 - 30 * 5/60.
    Step();
    EXPECT_FLOAT_EQ(bar->EnemyShownHp(), 97.5f);
    EXPECT_FLOAT_EQ(enemyBar->FillAmount(), 0.975f);
    // The next frame goes on from there: 97.5 - 27.5 * 5/60.
    Step();
    EXPECT_NEAR(bar->EnemyShownHp(), 95.2083f, 1e-3f);
    // A longer frame moves further in one go: 0.1 s is half of what is left.
    const float before = bar->EnemyShownHp();
    Step(1, 0.1f);
    EXPECT_NEAR(bar->EnemyShownHp(), before - (before - 70.0f) * 0.5f, 1e-3f);
    // In a second it has all but arrived, never past the target.
    Step(60);
    EXPECT_GE(bar->EnemyShownHp(), 70.0f);
    EXPECT_NEAR(enemyBar->FillAmount(), 0.7f, 1e-3f);
    EXPECT_FLOAT_EQ(myBar->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(bar->MyHp(), 200.0f);

    bar->Refresh(ally, 50.0f);
    Step();
    EXPECT_FLOAT_EQ(bar->MyShownHp(), 200.0f - 50.0f * 5.0f / 60.0f);
    EXPECT_FLOAT_EQ(myBar->FillAmount(), bar->MyShownHp() / 200.0f);
    EXPECT_NEAR(bar->EnemyShownHp(), 70.0f, 0.1f);
}

TEST_F(BattleBarTest, TwoHitsInOneFrameJumpToTheFirstsResultAndEaseOnlyTheSecond) {
    bar->Refresh(enemy, 30.0f);
    bar->Refresh(enemy, 20.0f);
    EXPECT_FLOAT_EQ(bar->EnemyShownHp(), 70.0f);
    EXPECT_FLOAT_EQ(bar->EnemyHp(), 50.0f);
    Step();
    EXPECT_FLOAT_EQ(bar->EnemyShownHp(), 70.0f - 20.0f * 5.0f / 60.0f);

    // A hit while the gauge still eases snaps it to the previous target first.
    bar->Refresh(enemy, 10.0f);
    EXPECT_FLOAT_EQ(bar->EnemyShownHp(), 50.0f);
    Step();
    EXPECT_FLOAT_EQ(enemyBar->FillAmount(), (50.0f - 10.0f * 5.0f / 60.0f) / 100.0f);
}

TEST_F(BattleBarTest, HidingTheBarStopsItsEasingAndInitStartsAFreshBattle) {
    bar->Refresh(enemy, 40.0f);
    Step();
    bar->GetGameObject().SetActive(false);
    const float shown = bar->EnemyShownHp();
    Step(30);
    bar->GetGameObject().SetActive(true);
    Step(30);
    EXPECT_FLOAT_EQ(bar->EnemyShownHp(), shown);

    bar->Init(80.0f, 40.0f);
    EXPECT_FLOAT_EQ(enemyBar->FillAmount(), 1.0f);
    bar->Refresh(enemy, 20.0f);
    Step();
    EXPECT_FLOAT_EQ(enemyBar->FillAmount(), (40.0f - 20.0f * 5.0f / 60.0f) / 40.0f);
}

}  // namespace
