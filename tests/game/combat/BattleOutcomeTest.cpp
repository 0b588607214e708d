// Whole battles of the shipped kinds: melee fighters close in through the crowd and strike, so every
// matchup is fought to the last unit of one side; a battle nobody can finish is decided by the health
// bar once nobody has been hit for a while.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/combat/MeleeUnit.h"
#include "game/combat/RangeUnit.h"
#include "game/services/AudioManager.h"
#include "game/ui/WinWindow.h"
#include "game/units/ParticleManager.h"
#include "tests/game/combat/BattleFixture.h"

namespace combat_test {
namespace {

struct Matchup {
    const char* name;
    std::vector<const char*> allies;
    std::vector<const char*> enemies;
};

// Far more than any of these needs (the slowest, one heavy vehicle against ten soldiers, takes some
// 25 s). A stalemate ends with both sides still standing, so each of these must be fought out.
constexpr float MaxBattleSeconds = 60.0f;

class ShippedBattleTest : public BattleFixture, public testing::WithParamInterface<Matchup> {
protected:
    std::string ContentDir() const override { return MF_ASSETS_DIR; }
};

TEST_P(ShippedBattleTest, IsFoughtToTheLastUnitOfOneSide) {
    const Matchup& matchup = GetParam();
    LoadEmpty();
    for (const char* name : matchup.allies) {
        Provider().SetupFreeUnit(Kind(name));
    }
    for (const char* name : matchup.enemies) {
        Battle().CreateEnemyByName(name);
    }
    ASSERT_EQ(Battle().GetAlly().size(), matchup.allies.size());
    ASSERT_EQ(Battle().GetEnemies().size(), matchup.enemies.size());
    RunFrames(1);
    Battle().StartBattle();
    const float start = engine.GetTime().GameTime();
    const int frames = static_cast<int>(MaxBattleSeconds * 60.0f);
    const bool ended = runner.RunUntil([this] { return Battle().isBattleEnded; }, frames);
    ASSERT_TRUE(ended) << matchup.name << ": " << Battle().GetAlly().size() << " allies and "
                       << Battle().GetEnemies().size() << " enemies still stand after " << MaxBattleSeconds
                       << " s";
    EXPECT_TRUE(Battle().GetAlly().empty() || Battle().GetEnemies().empty());
    EXPECT_LT(engine.GetTime().GameTime() - start, MaxBattleSeconds);
    // No walker stood out of reach for long on the way.
    for (const game::MeleeUnit* fighter : engine.GetScene().FindObjectsOfType<game::MeleeUnit>(true)) {
        EXPECT_LT(fighter->LongestIdleOutsideReach(), 2.0f) << fighter->data->name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Matchups, ShippedBattleTest,
    testing::Values(Matchup{"SoldiersFaceToFace", {"VRAPTOR"}, {"VRAPTOR"}},
                    Matchup{"VehiclesOfTheWidestReach", {"MAMMOTH"}, {"MAMMOTH"}},
                    Matchup{"HeaviestVehicles", {"COLOSSUS"}, {"COLOSSUS"}},
                    Matchup{"MeleeAgainstRanged", {"BADGER"}, {"HAWKEYE", "RATTLER"}},
                    Matchup{"RangedAgainstMelee", {"HORNET"}, {"CLEAVER"}},
                    Matchup{
                        "VehicleAgainstSoldiers", {"RHINO"}, {"STORMER", "STORMER", "STORMER", "STORMER"}},
                    Matchup{"SoldiersAgainstAVehicle",
                            {"BOOMER", "BOOMER", "BOOMER", "BOOMER", "BOOMER", "BOOMER"},
                            {"BADGER"}},
                    Matchup{"OneAgainstMany",
                            {"COLOSSUS"},
                            {"VRAPTOR", "VRAPTOR", "VRAPTOR", "VRAPTOR", "VRAPTOR", "VRAPTOR", "VRAPTOR",
                             "VRAPTOR", "VRAPTOR", "VRAPTOR"}},
                    Matchup{"CrowdAgainstCrowd",
                            {"CLEAVER", "CLEAVER", "CLEAVER", "CLEAVER", "CLEAVER", "MAMMOTH", "RHINO"},
                            {"CLEAVER", "CLEAVER", "CLEAVER", "CLEAVER", "CLEAVER", "MAMMOTH", "RHINO"}}),
    [](const testing::TestParamInfo<Matchup>& info) { return std::string(info.param.name); });

// Full grids of straight and arc shooters, vehicles and soldiers.
const std::vector<const char*> HeaviestArmy = {"SKYFALL",  "TEMPEST", "LONGBOW", "THUMPER", "HORNET",
                                               "RATTLER",  "HAWKEYE", "TEMPEST", "SKYFALL", "RATTLER",
                                               "COLOSSUS", "MAMMOTH", "BOOMER",  "CLEAVER", "RHINO"};

class BattlePoolsTest : public BattleFixture {
protected:
    std::string ContentDir() const override { return MF_ASSETS_DIR; }

    void Field(const std::vector<const char*>& allies, const std::vector<const char*>& enemies) {
        LoadEmpty();
        for (const char* name : allies) {
            Provider().SetupFreeUnit(Kind(name));
        }
        for (const char* name : enemies) {
            Battle().CreateEnemyByName(name);
        }
    }

    // Copies kept by the sound and effect players and by every ranged fighter.
    std::vector<std::size_t> Pools() {
        std::vector<std::size_t> sizes;
        sizes.push_back(game::AudioManager::Instance()->PoolSize());
        sizes.push_back(engine.GetScene().FindObjectOfType<game::ParticleManager>()->PoolSize());
        for (const game::RangeUnit* unit : engine.GetScene().FindObjectsOfType<game::RangeUnit>(true)) {
            sizes.push_back(unit->Projectiles().Size());
        }
        return sizes;
    }
};

TEST_F(BattlePoolsTest, TheLobbySizesWhatTheBattleUsesSoTheFightBuildsNoCopies) {
    Field(HeaviestArmy, HeaviestArmy);
    RunFrames(2);
    const std::vector<std::size_t> reserved = Pools();
    for (std::size_t pool : reserved) {
        EXPECT_GT(pool, 0u);
    }
    Battle().StartBattle();
    ASSERT_TRUE(runner.RunUntil([this] { return Battle().isBattleEnded; }, 60 * 60));
    EXPECT_EQ(Pools(), reserved);
}

// What the battle uses is made ready in the lobby: from the tap on the start button up to the frame
// that opens the result window, won or lost, nothing is taken from the heap.
TEST_F(BattlePoolsTest, FromTheStartTapToTheResultWindowNothingIsAllocated) {
    struct Case {
        const char* name;
        std::vector<const char*> allies;
        std::vector<const char*> enemies;
    };
    const Case cases[] = {{"won", HeaviestArmy, {"VRAPTOR", "HORNET"}}, {"lost", {"VRAPTOR"}, HeaviestArmy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field(c.allies, c.enemies);
        ASSERT_TRUE(runner.RunUntil([this] { return !Battle().IsBoardSettling(); }, 600));
        RunFrames(1);
        auto* start = engine.GetScene().Find("StartButton")->GetComponent<engine::Button>();
        ASSERT_NE(start, nullptr);
        auto* window = Find<game::WinWindow>();
        const long before = bench::allocations.load();
        ASSERT_TRUE(start->Click());
        ASSERT_TRUE(Battle().IsBattleProcess());
        ASSERT_TRUE(runner.RunUntil([window] { return window->IsShowing(); }, 60 * 60));
        EXPECT_EQ(bench::allocations.load() - before, 0);
        EXPECT_EQ(window->Won(), std::string(c.name) == "won");
    }
}

class StalemateTest : public BattleFixture {
protected:
    // One melee fighter a side, both frozen where they stand once the battle has begun.
    void StartFrozenBattle() {
        LoadEmpty();
        ally = PlaceAlly(game::AttackType::Melee, 0);
        PlaceEnemies({"VRAPTOR"}, {0});
        enemy = EnemyOn(0);
        Battle().StartBattle();
        RunFrames(1);
        ally->SetEnabled(false);
        enemy->SetEnabled(false);
    }
    float Pause() const { return layout.layout->stalemateSeconds; }

    game::BattleUnit* ally = nullptr;
    game::BattleUnit* enemy = nullptr;
};

TEST_F(StalemateTest, ABattleWithoutHitsGoesToTheArmyWithMoreHealthLeft) {
    StartFrozenBattle();
    enemy->TakeDamage(1.0f);  // the clock starts again at every hit
    const float hit = engine.GetTime().GameTime();
    ASSERT_TRUE(
        runner.RunUntil([this] { return Battle().isBattleEnded; }, static_cast<int>(Pause() * 60.0f) + 5));
    EXPECT_NEAR(engine.GetTime().GameTime() - hit, Pause(), 0.05f);
    RunFrames(static_cast<int>(game::BattleManager::EndDelay * 60.0f) + 2);
    auto* window = Find<game::WinWindow>();
    ASSERT_TRUE(window->IsShowing());
    EXPECT_TRUE(window->Won());
    EXPECT_TRUE(window->IsTimeUpShown()) << "the window says the time ran out";
}

TEST_F(StalemateTest, ASmallerShareOfHealthLeftIsALoss) {
    StartFrozenBattle();
    // The enemy keeps one fighter of the fifteen it placed; the player's only fighter keeps less.
    const float enemyShare = enemy->Health() / static_cast<float>(Battle().TotalEnemyEnemiesHp());
    ally->TakeDamage(ally->Health() * (1.0f - enemyShare * 0.5f));
    ASSERT_TRUE(ally->IsAllive());
    RunFrames(static_cast<int>((Pause() - 1.0f) * 60.0f));
    EXPECT_TRUE(Battle().IsBattleProcess());
    ASSERT_TRUE(runner.RunUntil([this] { return Battle().isBattleEnded; }, 2 * 60));
    RunFrames(static_cast<int>(game::BattleManager::EndDelay * 60.0f) + 2);
    auto* window = Find<game::WinWindow>();
    ASSERT_TRUE(window->IsShowing());
    EXPECT_FALSE(window->Won());
    EXPECT_TRUE(window->IsTimeUpShown());
}

TEST_F(StalemateTest, UnitsSoldInTheLobbyAreNoHealthLost) {
    LoadEmpty();
    ally = PlaceAlly(game::AttackType::Melee, 0);
    game::BattleUnit* sold = PlaceAlly(game::AttackType::Melee, 1);
    Battle().CreateEnemyByName("VRAPTOR");
    enemy = EnemyOn(0);
    ASSERT_NE(enemy, nullptr);
    // Sold before the fight: the board lets it go as a sale on the removal cell does.
    Battle().OnCountUnitChanged(sold);
    sold->GetGameObject().SetActive(false);
    const int barTotal = Battle().TotalAllyHp();
    Battle().StartBattle();
    RunFrames(1);
    ally->SetEnabled(false);
    enemy->SetEnabled(false);
    // The player's one fighter keeps 70% of its health, the enemy's 60%: the player leads, although
    // 70% of one fighter is less than half of the two the bar counts.
    ally->TakeDamage(ally->Health() * 0.3f);
    enemy->TakeDamage(enemy->Health() * 0.4f);
    ASSERT_TRUE(
        runner.RunUntil([this] { return Battle().isBattleEnded; }, static_cast<int>(Pause() * 60.0f) + 5));
    EXPECT_TRUE(Battle().IsTimeUp());
    EXPECT_EQ(Battle().TotalAllyHp(), barTotal) << "the bar's total keeps what was placed";
    RunFrames(static_cast<int>(game::BattleManager::EndDelay * 60.0f) + 2);
    auto* window = Find<game::WinWindow>();
    ASSERT_TRUE(window->IsShowing());
    EXPECT_TRUE(window->Won());
}

TEST_F(StalemateTest, ABattleFoughtOutSaysNothingOfTime) {
    StartFrozenBattle();
    enemy->TakeDamage(enemy->Health());
    ASSERT_TRUE(runner.RunUntil([this] { return Battle().isBattleEnded; }, 60));
    RunFrames(static_cast<int>(game::BattleManager::EndDelay * 60.0f) + 2);
    auto* window = Find<game::WinWindow>();
    ASSERT_TRUE(window->IsShowing());
    EXPECT_FALSE(Battle().IsTimeUp());
    EXPECT_FALSE(window->IsTimeUpShown());
}

}  // namespace
}  // namespace combat_test
