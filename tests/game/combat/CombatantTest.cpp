#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "game/combat/Arrow.h"
#include "game/combat/MeleeUnit.h"
#include "game/combat/RangeUnit.h"
#include "game/combat/StatusBar.h"
#include "game/content/Level.h"
#include "game/content/LevelsData.h"
#include "tests/game/combat/BattleFixture.h"

namespace combat_test {
namespace {

using game::AttackType;
using game::User;

class CombatantTest : public BattleFixture {};

// A ranged fighter looks down its own lane of the other grid first; only with nobody alive there
// does it take the nearest fighter.
TEST_F(CombatantTest, RangedFightersProbeTheirLaneBeforeTheNearest) {
    struct Case {
        bool enemyShooter;
        std::set<int> others;  // cells of the other side's fighters
        int expected;
    };
    const Case cases[] = {
        {false, {12, 8}, 12},    // ally on 7 probes enemy cells 7 and 12
        {false, {7, 12}, 7},     // the first living one down the lane wins
        {false, {2, 8, 9}, -1},  // nothing in the lane (2 lies behind): the nearest
        {true, {2, 8}, 2},       // enemy on 7 probes player cells 7 and 2
        {true, {12, 8}, -1},     // 12 lies behind an enemy's lane: the nearest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy shooter " << c.enemyShooter << ", expected " << c.expected);
        LoadEmpty();
        game::BattleUnit* shooter = nullptr;
        if (c.enemyShooter) {
            std::set<int> keep = {7};
            PlaceEnemies(
                {"VRAPTOR", "VRAPTOR", "VRAPTOR", "VRAPTOR", "VRAPTOR", "VRAPTOR", "VRAPTOR", "BLACKHAWK"},
                keep);
            shooter = EnemyOn(7);
            for (int cell : c.others) {
                PlaceAlly(AttackType::Melee, cell);
            }
        } else {
            shooter = PlaceAlly(AttackType::Range, 7);
            PlaceEnemies({"VRAPTOR"}, c.others);
        }
        ASSERT_NE(dynamic_cast<game::RangeUnit*>(shooter), nullptr);

        Battle().StartBattle();
        RunFrames(1);

        game::BattleUnit* expected = nullptr;
        if (c.expected >= 0) {
            expected = c.enemyShooter ? AllyOn(c.expected) : EnemyOn(c.expected);
        } else {
            // Nearest by straight distance, the earlier in the manager's list on ties.
            const auto& opposing = c.enemyShooter ? Battle().GetAlly() : Battle().GetEnemies();
            float best = 1e9f;
            for (const auto& ref : opposing) {
                const float d = engine::Distance(shooter->Positon(), ref->Positon());
                if (d < best) {
                    best = d;
                    expected = ref.Get();
                }
            }
        }
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(shooter->CurrentTarget(), expected);
    }
}

TEST_F(CombatantTest, EqualDistancesGoToTheEarlierFighterAndAnEmptySideLeavesNoTarget) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 2);
    PlaceEnemies({"VRAPTOR"}, {1, 3, 14});
    game::BattleUnit* first = EnemyOn(1);
    game::BattleUnit* second = EnemyOn(3);
    // Make the tie exact, whatever the grid layout's rounding: the later enemy mirrors the first.
    second->GetTransform().SetPosition(ally->Positon() +
                                       (first->Positon() - ally->Positon()) * glm::vec3(-1, 1, 1));
    ASSERT_EQ(engine::Distance(ally->Positon(), first->Positon()),
              engine::Distance(ally->Positon(), second->Positon()));

    Battle().StartBattle();
    RunFrames(1);
    EXPECT_EQ(ally->CurrentTarget(), first);

    // Killing every enemy outside a hit leaves the fighter with nobody: it stands and nothing breaks.
    auto* melee = static_cast<game::MeleeUnit*>(ally);
    for (game::BattleUnit* enemy : {first, second, EnemyOn(14)}) {
        enemy->TakeDamage(1e6f);
    }
    EXPECT_EQ(melee->CurrentTarget(), nullptr);
    RunFrames(3);
    EXPECT_EQ(melee->CurrentTarget(), nullptr);
}

TEST_F(CombatantTest, OverkillPaysOnlyTheHealthThatWasLeft) {
    LoadEmpty();
    PlaceAlly(AttackType::Melee, 0);
    PlaceEnemies({"VRAPTOR"}, {5, 6});
    game::BattleUnit* enemy = EnemyOn(5);
    Battle().StartBattle();
    const float reward = Battle().CurrentLevel()->levelReward;
    const float total = static_cast<float>(Battle().TotalEnemyEnemiesHp());
    const float balance = User::Balance();

    EXPECT_FALSE(enemy->TakeDamage(70.0f));  // 30 of 100 left
    EXPECT_TRUE(enemy->TakeDamage(50.0f));

    EXPECT_FLOAT_EQ(Battle().ResultReward(), 100.0f / total * reward);
    EXPECT_FLOAT_EQ(User::Balance(), balance + 100.0f / total * reward);
    EXPECT_FLOAT_EQ(enemy->HealthBar()->Value(), -0.2f);
    EXPECT_FLOAT_EQ(enemy->HealthBar()->Fill(), 0.0f);
    EXPECT_FALSE(enemy->IsEnabled());
    EXPECT_EQ(EnemyOn(5), nullptr);
    EXPECT_EQ(Battle().GetEnemies().size(), 1u);
    // Hits on the player's own units pay nothing.
    AllyOn(0)->TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(Battle().ResultReward(), 100.0f / total * reward);
}

TEST_F(CombatantTest, AProjectileWhoseTargetDiedInFlightPaysNothing) {
    LoadEmpty();
    game::BattleUnit* shooter = PlaceAlly(AttackType::Range, 0);
    PlaceEnemies({"VRAPTOR"}, {0, 1});
    game::BattleUnit* target = EnemyOn(0);
    Battle().StartBattle();
    auto* range = static_cast<game::RangeUnit*>(shooter);
    ASSERT_TRUE(engine.GetTime().GameTime() < 100.0f);
    ASSERT_TRUE(RunUntilArrow(*range));
    ASSERT_EQ(shooter->CurrentTarget(), target);
    const engine::Ref<game::Arrow> arrow(range->LastArrow());
    ASSERT_TRUE(arrow->GetGameObject().ActiveInHierarchy());

    target->TakeDamage(1e6f);  // dies while the shot flies
    const float reward = Battle().ResultReward();
    const float balance = User::Balance();
    const float otherHealth = EnemyOn(1)->Health();
    RunFrames(60);
    // The shot is over: switched off, or already fired again at the next target as a new shot.
    EXPECT_TRUE(arrow == nullptr || !arrow->GetGameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Battle().ResultReward(), reward);
    EXPECT_FLOAT_EQ(User::Balance(), balance);
    EXPECT_FLOAT_EQ(EnemyOn(1)->Health(), otherHealth);
}

TEST_F(CombatantTest, MeleeTargetThatWalksOutOfReachBeforeTheBlowTakesNoDamage) {
    LoadEmpty();
    game::BattleUnit* attacker = PlaceAlly(AttackType::Melee, 0);
    PlaceEnemies({"VRAPTOR"}, {0});
    game::BattleUnit* target = EnemyOn(0);
    auto* melee = static_cast<game::MeleeUnit*>(attacker);
    // Put the enemy within reach so the attack starts at once.
    target->GetTransform().SetPosition(attacker->Positon() + glm::vec3(0.0f, 0.0f, -1.0f));
    Battle().StartBattle();
    ASSERT_TRUE(runner.RunUntil([&] { return melee->NextAttack() > 0.0f; }, 120));

    // The blow lands half a second after the start; before that the target steps back.
    target->GetTransform().SetPosition(attacker->Positon() + glm::vec3(0.0f, 0.0f, -10.0f));
    if (auto* agent = target->NavigationAgent()) {
        agent->SetEnabled(false);  // it stays where it stepped
    }
    const float health = target->Health();
    RunFrames(static_cast<int>(SoldierShootTime * 60.0f) + 5);
    EXPECT_FLOAT_EQ(target->Health(), health);

    // Within reach, the same blow lands.
    target->GetTransform().SetPosition(attacker->Positon() + glm::vec3(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(runner.RunUntil([&] { return target->Health() < health; }, 240));
    EXPECT_FLOAT_EQ(target->Health(), health - attacker->data->damage);
}

TEST_F(CombatantTest, TargetReEvaluationKeepsRealTimePaceWhenTheGameIsSlowed) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Range, 0);
    PlaceEnemies({"VRAPTOR"}, {3});
    Battle().StartBattle();
    RunFrames(1);
    const float first = ally->NextUpdateTargetTime();
    EXPECT_NEAR(first, engine.GetTime().RealTime() + 0.5f, 1e-4f);

    engine.GetTime().SetTimeScale(0.1f);
    const float gameStart = engine.GetTime().GameTime();
    RunFrames(60);  // one second of real time, a tenth of a second of game time
    EXPECT_NEAR(engine.GetTime().GameTime() - gameStart, 0.1f, 1e-3f);
    EXPECT_NEAR(ally->NextUpdateTargetTime(), first + 1.0f, 1e-3f);
}

TEST_F(CombatantTest, AttacksStartOnGameTimeAtTheKindsPace) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Range, 0);
    PlaceEnemies({"TITAN"}, {0});
    auto* range = static_cast<game::RangeUnit*>(ally);
    Battle().StartBattle();
    ASSERT_TRUE(runner.RunUntil([&] { return range->NextAttack() > 0.0f; }, 60));
    std::vector<float> starts{range->NextAttack()};
    while (starts.size() < 4) {
        RunFrames(1);
        if (range->NextAttack() != starts.back()) {
            starts.push_back(range->NextAttack());
        }
    }
    // attackSpeed 1 s; the clip (1 s, blow at 0.5 s) never holds a start back.
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i] - starts[i - 1], ally->data->attackSpeed, 1.5f / 60.0f);
    }
}

// A shooter that has settled on its heading keeps it, and one turned away by something else turns
// back toward its target and comes to rest facing it.
TEST_F(CombatantTest, ASettledShooterTurnsBackWhenTurnedAway) {
    LoadEmpty();
    game::BattleUnit* shooter = PlaceAlly(AttackType::Range, 7);
    PlaceEnemies({"VRAPTOR"}, {12});
    game::BattleUnit* target = EnemyOn(12);
    ASSERT_NE(target, nullptr);
    Battle().StartBattle();
    engine::Transform& transform = shooter->GetTransform();
    auto facingError = [&] {
        glm::vec3 aim = target->Positon() - transform.Position();
        aim.y = 0.0f;
        glm::vec3 forward = transform.Forward();
        forward.y = 0.0f;
        return 1.0f - glm::dot(engine::Normalized(aim), engine::Normalized(forward));
    };
    RunFrames(60);
    ASSERT_TRUE(target->IsAllive());
    EXPECT_LT(facingError(), 1e-4f);
    const glm::quat settled = transform.Rotation();
    RunFrames(1);
    EXPECT_TRUE(engine::BitwiseEqual(transform.Rotation(), settled));

    transform.SetRotation(engine::AngleAxis(90.0f, engine::kUp) * settled);
    const glm::quat turnedAway = transform.Rotation();
    RunFrames(1);
    EXPECT_FALSE(engine::BitwiseEqual(transform.Rotation(), turnedAway));
    RunFrames(60);
    ASSERT_TRUE(target->IsAllive());
    EXPECT_LT(facingError(), 1e-4f);

    // Close to its heading the blend would only trade rounding errors frame after frame; the
    // shooter comes to rest within the tolerance instead, and stays there.
    glm::quat last = transform.Rotation();
    const bool still = runner.RunUntil(
        [&] {
            const glm::quat now = transform.Rotation();
            const bool same = engine::BitwiseEqual(now, last);
            last = now;
            return same;
        },
        600);
    ASSERT_TRUE(still);
    glm::vec3 aim = target->Positon() - transform.Position();
    aim.y = 0.0f;
    EXPECT_LE(engine::Angle(transform.Rotation(), engine::LookRotation(aim)),
              game::BattleUnit::FacingTolerance + 1e-4);
    RunFrames(30);
    EXPECT_TRUE(engine::BitwiseEqual(transform.Rotation(), last));
}

}  // namespace
}  // namespace combat_test
