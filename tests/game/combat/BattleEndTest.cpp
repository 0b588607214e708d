/*
 * Ends battles by dealing damage directly instead of fighting them out, then checks what the end
 * changes: progress, counters, coins and the state of the fighters left on the field. A test
 * empties the scene, places both sides, starts the battle and kills the last unit of one side,
 * which ends it at once. The result window follows after a delay, and leaving it reloads the
 * scene, so the level drawn and the counters are read after that step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/nav/NavAgent.h"
#include "game/combat/StatusBar.h"
#include "game/content/LevelsData.h"
#include "game/ui/WinWindow.h"
#include "tests/game/combat/BattleFixture.h"

namespace combat_test {
namespace {

using game::AttackType;
using game::User;

class BattleEndTest : public BattleFixture {
protected:
    int LevelCount() const { return static_cast<int>(content.content->Levels().levels.size()); }
    game::WinWindow& Window() { return *Find<game::WinWindow>(); }

    // Waits out the pause before the result window and leaves it without extra coins.
    void TakeResult() {
        ASSERT_FALSE(Window().IsShowing());
        // Converts the delay to frames at 60 per second; the two extra frames cover the fraction
        // that the cast cuts off.
        RunFrames(static_cast<int>(game::BattleManager::EndDelay * 60.0f) + 2);
        ASSERT_TRUE(Window().IsShowing());
        Window().Leave(0.0f);
        RunFrames(2);  // the scene reloads into the next level
    }
};

TEST_F(BattleEndTest, WinningTheLastLevelTurnsOnRandomLevelsDrawnBelowTheLast) {
    const int last = LevelCount() - 1;
    // The drawn level must lie between 29 and LevelCount() - 2, so 31 levels are the fewest that
    // work: the last index is 30 and only 29 fits.
    ASSERT_GE(LevelCount(), 31);
    // The draw is random, so it is repeated, and each round first resets the level and the flag
    // that the previous win changed.
    for (int round = 0; round < 3; ++round) {
        User::SetLevel(last);
        User::SetRandomizeLevels(false);
        const int counter = User::LvlCounter();
        LoadEmpty();
        PlaceAlly(AttackType::Melee, 0);
        PlaceEnemies({"VRAPTOR"}, {4});
        Battle().StartBattle();
        EnemyOn(4)->TakeDamage(1e6f);
        EXPECT_TRUE(Battle().isBattleEnded);
        EXPECT_FALSE(Battle().IsBattleProcess());
        EXPECT_EQ(Battle().CurrentLevelIndex(), last);  // stays on the last level
        EXPECT_TRUE(User::RandomizeLevels());
        TakeResult();
        EXPECT_GE(User::GetLevel(), 29);
        EXPECT_LE(User::GetLevel(), LevelCount() - 2);
        EXPECT_EQ(User::LvlCounter(), counter + 1);
        EXPECT_TRUE(User::IsOverrideComplete(last));
    }
}

TEST_F(BattleEndTest, ALostBattleKeepsItsCoinsAndRepeatsTheLevel) {
    User::SetLevel(3);
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 0);
    PlaceEnemies({"VRAPTOR"}, {2, 3});
    const int losses = User::LooseCounter();
    const int counter = User::LvlCounter();
    Battle().StartBattle();
    // Read after the start and before the first hit, so the difference at the end holds just this
    // battle's coins.
    const float before = User::Balance();
    // 40 damage wounds a fighter of 100 health without killing it, so the coins come from a
    // partial hit and the battle is still open when the ally falls.
    EnemyOn(2)->TakeDamage(40.0f);
    const float earned = Battle().ResultReward();
    ASSERT_GT(earned, 0.0f);
    ally->TakeDamage(1e6f);
    EXPECT_TRUE(Battle().isBattleEnded);
    EXPECT_EQ(Window().IsShowing(), false);
    RunFrames(static_cast<int>(game::BattleManager::EndDelay * 60.0f) + 2);
    ASSERT_TRUE(Window().IsShowing());
    EXPECT_FALSE(Window().Won());
    EXPECT_FLOAT_EQ(Window().Reward(), earned);
    Window().Leave(0.0f);
    RunFrames(2);

    EXPECT_EQ(User::GetLevel(), 3);
    EXPECT_FLOAT_EQ(User::Balance(), before + earned);
    EXPECT_EQ(User::LooseCounter(), losses + 1);
    EXPECT_EQ(User::LvlCounter(), counter);
    // The reloaded level starts again with its own enemies.
    EXPECT_FALSE(Battle().isBattleEnded);
    EXPECT_EQ(Battle().GetEnemies().size(), content.content->Levels().levels[3].enemies.size());
}

TEST_F(BattleEndTest, AnEnemysDeathLeavesThePlayersEntryOnTheSameCellNumber) {
    LoadEmpty();
    PlaceAlly(AttackType::Melee, 3);
    // Cell 3 is taken on both grids. The enemy on cell 4 keeps the battle running, so the save is
    // checked before the battle ends.
    PlaceEnemies({"VRAPTOR"}, {3, 4});
    ASSERT_EQ(User::SavedUnits().count(3), 1u);
    Battle().StartBattle();
    EnemyOn(3)->TakeDamage(1e6f);
    ASSERT_TRUE(Battle().IsBattleProcess());
    EXPECT_EQ(User::SavedUnits().count(3), 1u);
}

// A save may hold any number: a counter at the largest int stays there instead of wrapping.
TEST_F(BattleEndTest, CountersAtTheLargestIntStayThere) {
    constexpr int Largest = std::numeric_limits<int>::max();
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        User::SetLevel(content.content->Config().bayraktarUpgradeLvlShow);
        User::UpgradeBayraktar();  // no upgrade offer, which would reset its counter
        User::SetLvlCounter(Largest);
        User::SetLooseCounter(Largest);
        User::SetAnalyticsLooseCounter(Largest);
        store.SetInt("Bayaktar_Upgrade_Matches_Counter_", Largest);
        LoadEmpty();
        game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 0);
        PlaceEnemies({"VRAPTOR"}, {4});
        // Once the battle runs, one kill decides it: the only enemy's death wins, the only ally's
        // death loses.
        Battle().StartBattle();
        (won ? EnemyOn(4) : ally)->TakeDamage(1e6f);
        TakeResult();
        EXPECT_EQ(User::LvlCounter(), Largest);
        EXPECT_EQ(User::GetBayaktarUpgradeMatchesCount(), Largest);
        if (!won) {
            EXPECT_EQ(User::LooseCounter(), Largest);
            EXPECT_EQ(User::AnalyticsLooseCounter(), Largest);
        }
    }
}

TEST_F(BattleEndTest, SurvivorsCelebrateAndDeadFightersStayAsDisabledWrecks) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 0);
    // Two enemies are needed: the first death leaves the battle running, so the wreck is examined
    // before the second ends it.
    PlaceEnemies({"TITAN"}, {1, 2});
    // Kept in a variable because a dead fighter leaves its cell, after which EnemyOn(1) would no
    // longer return it.
    game::BattleUnit* tank = EnemyOn(1);
    Battle().StartBattle();
    RunFrames(2);
    ASSERT_TRUE(ally->NavigationAgent()->IsEnabled());
    tank->TakeDamage(1e6f);
    // A machine keeps its agent (stopped) and shows its wreck; the survivor's agent is off.
    EXPECT_TRUE(tank->NavigationAgent()->IsEnabled());
    EXPECT_TRUE(tank->NavigationAgent()->IsStopped());
    EXPECT_FALSE(tank->IsEnabled());
    EXPECT_FALSE(tank->HealthBar()->GetGameObject().ActiveSelf());
    for (const auto& live : tank->GetGameUnit()->LiveObjects()) {
        EXPECT_FALSE(live->ActiveSelf());
    }
    for (const auto& wreck : tank->GetGameUnit()->DeathObjects()) {
        EXPECT_TRUE(wreck->ActiveSelf());
    }
    EXPECT_TRUE(ally->NavigationAgent()->IsEnabled());
    // No frame runs between this kill and the next checks, so the ally's agent must be switched
    // off within the kill itself.
    EnemyOn(2)->TakeDamage(1e6f);
    EXPECT_TRUE(Battle().isBattleEnded);
    EXPECT_FALSE(ally->NavigationAgent()->IsEnabled());
    EXPECT_FALSE(ally->IsBattleStarted());
    RunFrames(5);
    EXPECT_EQ(ally->GetUnitAnimator()->GetAnimator()->CurrentStateName(), "win");
}

}  // namespace
}  // namespace combat_test
