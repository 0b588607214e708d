#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/EventSystem.h"
#include "game/board/DeletingSell.h"
#include "game/board/GridArrowHelper.h"
#include "game/board/InputProvider.h"
#include "game/board/MergeHelper.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/ui/TutorialController.h"
#include "game/ui/WinWindow.h"
#include "game/units/GameUnit.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace scene_test {
namespace {

using game::User;

class BattleManagerTest : public MainSceneFixture {
protected:
    // Writes the saved board in the text form User reads, so it has to run before LoadMain. One
    // unit {2, "VRAPTOR"} becomes User0 = {"sell":2,"name":"VRAPTOR"} with a "Lenght" of 1. Names
    // go in unescaped, so they must hold no quotes or backslashes.
    void SaveBoard(const std::vector<std::pair<int, const char*>>& units) {
        // Makes User::IsFirstSetup read true, which it does for exactly 1.
        store.SetInt("First", 1);
        store.SetInt("Lenght", static_cast<int>(units.size()));
        for (size_t i = 0; i < units.size(); ++i) {
            store.SetString("User" + std::to_string(i), R"({"sell":)" + std::to_string(units[i].first) +
                                                            R"(,"name":")" + units[i].second + "\"}");
        }
    }

    // Every fighter of one side takes a deadly hit.
    void Destroy(bool enemies) {
        // Taken as a copy, so the loop keeps its footing even if the battle changes its own list
        // while units die.
        std::vector<engine::Ref<game::BattleUnit>> side =
            enemies ? Battle().GetEnemies() : Battle().GetAlly();
        for (auto& unit : side) {
            // A Ref tests false once its object is gone, so such an entry is passed over.
            if (unit) {
                unit->TakeDamage(10000.0f);
            }
        }
    }

    // Plays the level to its end and leaves the result window with the extra coins.
    void FinishBattle(bool win, float extra) {
        Battle().StartBattle();
        auto* events = Find<engine::EventSystem>();
        events->SetEnabled(false);  // as the lobby leaves it during the battle
        // The flag picks the side that dies: a win destroys the enemies, a loss the allies. The
        // battle has to end within this call, as no frame runs before the expectations below.
        Destroy(win);
        EXPECT_TRUE(events->IsEnabled());
        EXPECT_TRUE(Battle().isBattleEnded);
        EXPECT_FALSE(Battle().IsBattleProcess());
        auto* window = Find<game::WinWindow>();
        // At 60 frames a second the window has to open after frame 85 (1.42 s) and by frame 95
        // (1.58 s).
        RunFrames(85);  // 1.4 s
        // A fatal failure returns from this helper only; the calling test still goes on to its own
        // expectations.
        ASSERT_FALSE(window->IsShowing());
        RunFrames(10);
        ASSERT_TRUE(window->IsShowing());
        EXPECT_EQ(window->Won(), win);
        window->Leave(extra);
        RunFrames(2);  // the reload into the next level
    }
};

TEST_F(BattleManagerTest, AWinMovesToTheNextLevelAndPaysTheLevelReward) {
    SaveBoard({{2, "VRAPTOR"}});
    store.SetInt("Level", 5);
    User::SetBalance(0.0f);
    LoadMain();
    // Read after the load, because loading a level may replace the 0 coins set above.
    const float balance = User::Balance();
    const int counter = User::LvlCounter();
    const int loads = engine.GetSceneManager().LoadCount();

    FinishBattle(true, 7.0f);

    EXPECT_EQ(User::GetLevel(), 6);
    EXPECT_EQ(User::LvlCounter(), counter + 1);
    // The flag goes to the level just won, 5, not to level 6 which is current by now.
    EXPECT_TRUE(User::IsOverrideComplete(5));
    EXPECT_FALSE(User::RandomizeLevels());
    EXPECT_FLOAT_EQ(User::Balance(), balance + 25.0f + 7.0f);  // the whole army's worth, then the wheel
    EXPECT_EQ(engine.GetSceneManager().LoadCount(), loads + 1);
    EXPECT_FALSE(Battle().isBattleEnded);  // a fresh battle manager
}

// A won battle's survivors jump for joy in the wait before the result window and stand still on it; a
// lost one has no cheer.
TEST_F(BattleManagerTest, TheWinnersCheerBeforeTheResultWindow) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        LoadMain();
        Battle().StartBattle();
        std::vector<std::pair<game::GameUnit*, float>> models;
        for (const auto& ally : Battle().GetAlly()) {
            models.emplace_back(ally->GetGameUnit(), ally->GetGameUnit()->GetTransform().LocalPosition().y);
        }
        ASSERT_FALSE(models.empty());
        Destroy(win);
        float highest = 0.0f;
        auto* window = Find<game::WinWindow>();
        while (!window->IsShowing() && Battle().isBattleEnded) {
            RunFrames(1);
            for (const auto& [model, rest] : models) {
                if (model != nullptr && model->GetGameObject().ActiveInHierarchy()) {
                    highest = std::max(highest, model->GetTransform().LocalPosition().y - rest);
                }
            }
            ASSERT_LT(engine.GetTime().GameTime(), 100.0f);
        }
        if (win) {
            EXPECT_GT(highest, 0.3f) << "nobody jumped";
            for (const auto& [model, rest] : models) {
                EXPECT_FLOAT_EQ(model->GetTransform().LocalPosition().y, rest)
                    << "still in the air on the window";
            }
        } else {
            EXPECT_EQ(highest, 0.0f);
        }
        store.DeleteAll();
        User::SetTutorStage(-1);
    }
}

TEST_F(BattleManagerTest, ALossRepeatsTheLevelAndCountsTheLoss) {
    SaveBoard({{2, "VRAPTOR"}});
    store.SetInt("Level", 5);
    LoadMain();
    const int counter = User::LvlCounter();
    FinishBattle(false, 0.0f);
    EXPECT_EQ(User::GetLevel(), 5);
    EXPECT_EQ(User::LooseCounter(), 1);
    EXPECT_EQ(User::AnalyticsLooseCounter(), 1);
    // Unlike a win, which adds one, a loss leaves this counter alone.
    EXPECT_EQ(User::LvlCounter(), counter);
    // The board lost in battle comes back as it was saved in the lobby.
    ASSERT_NE(UnitOn(2), nullptr);
    // Addresses are compared, so the unit has to point at the very entry Kind returns; an equal
    // copy would not pass.
    EXPECT_EQ(UnitOn(2)->data, &Kind("VRAPTOR"));
}

TEST_F(BattleManagerTest, WinningTheLastLevelTurnsOnRandomLevels) {
    SaveBoard({{2, "VRAPTOR"}});
    // With 31 levels, 30 is the last index. The random pick then runs from 29 to 31 - 2 = 29, so
    // it has one possible outcome and the test needs no seed.
    store.SetInt("Level", 30);
    LoadMain();
    FinishBattle(true, 0.0f);
    EXPECT_TRUE(User::RandomizeLevels());
    EXPECT_EQ(User::GetLevel(), 29);  // 29 up to the level count minus 2, with 31 levels
}

TEST_F(BattleManagerTest, AnOverriddenLevelResetsTheBalanceAtEveryStartUntilWon) {
    SaveBoard({{2, "VRAPTOR"}});
    // The second start shows that the reset repeats while the level is not won. The 100 coins are
    // set again each time, so the 5 cannot be left over from the first start.
    for (int start = 0; start < 2; ++start) {
        User::SetBalance(100.0f);
        LoadMain();
        EXPECT_FLOAT_EQ(User::Balance(), 5.0f);
    }
    // Marks level 0 as won without a battle; the next load then leaves the 100 coins alone.
    User::SetOverrideComplete(0);
    User::SetBalance(100.0f);
    LoadMain();
    EXPECT_FLOAT_EQ(User::Balance(), 100.0f);
}

TEST_F(BattleManagerTest, TheFreeUnitIsOfferedOnceAndAgainAfterFiveLosses) {
    SaveBoard({{2, "VRAPTOR"}});
    store.SetInt("Level", 5);
    struct Start {
        int looseCounter;
        bool offered;
    };
    // The order of the rows matters, because the store is kept between them. The first start is
    // offered the unit with no losses at all, the second finds that offer used up and one loss too
    // few, and the third has the five losses that bring it back.
    const Start starts[] = {{0, true}, {1, false}, {5, true}};
    for (const Start& start : starts) {
        SCOPED_TRACE(start.looseCounter);
        User::SetLooseCounter(start.looseCounter);
        LoadMain();
        auto* popup = Find<game::FreeUnitPopup>();
        EXPECT_EQ(popup->IsShowing(), start.offered);
        if (start.offered) {
            // Showing the offer is enough to zero the counter, before anything is claimed, so
            // losses are counted anew for the next offer.
            EXPECT_EQ(User::LooseCounter(), 0);
            popup->Claim();
            ASSERT_NE(UnitOn(0), nullptr);
            EXPECT_EQ(UnitOn(0)->data, &Kind("STORMER"));
            EXPECT_EQ(User::SavedUnits().at(0), "STORMER");
            store.DeleteKey("User1");  // keep the board small for the next start
            store.SetInt("Lenght", 1);
        }
    }
}

TEST_F(BattleManagerTest, AFullBoardWithoutAMergeShowsTheRemovalCellAndTheArrowOnce) {
    std::vector<std::pair<int, const char*>> board;
    for (int i = 0; i < 15; ++i) {
        // Fills cells 0 to 14, the whole grid. Both kinds occur several times and HasMatch is
        // still expected to be false, so equal neighbours alone do not make a merge here.
        board.emplace_back(i, i % 2 == 0 ? "TITAN" : "APACHE");
    }
    for (bool tutorShown : {false, true}) {
        SCOPED_TRACE(tutorShown);
        SaveBoard(board);
        User::SetRemoveTutorShow(tutorShown);
        LoadMain();
        EXPECT_FALSE(Battle().HasMatch());
        EXPECT_TRUE(Find<game::DeletingSell>()->GetGameObject().ActiveSelf());
        auto* arrow = Find<game::GridArrowHelper>();
        // The removal cell shows in both rounds, but the arrow only while its tutorial has not
        // been shown.
        EXPECT_EQ(arrow->GetGameObject().ActiveSelf(), !tutorShown);
        // The weakest ally (the first of the lowest lvl) is where the arrow starts.
        EXPECT_EQ(Battle().FindMinimumUnit(), UnitOn(1));
    }
}

TEST_F(BattleManagerTest, TheArrowStretchesToTheRemovalCellAndBackAndHidesWhileAUnitIsHeld) {
    LoadMain();
    auto* arrow = Find<game::GridArrowHelper>();
    arrow->GetGameObject().SetActive(true);
    const glm::vec3 removal = Find<game::DeletingSell>()->GetTransform().Position();
    // An offset along x alone makes the distance a plain 10, which is also the width the body has
    // to reach.
    arrow->Setup(removal + glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(arrow->Distance(), 10.0f);
    float widest = 0.0f;
    // The extreme is collected over 400 frames, about 6.7 s, so the check does not depend on the
    // exact frame at which the arrow turns.
    for (int frame = 0; frame < 400; ++frame) {
        RunFrames(1);
        widest = std::max(widest, arrow->BodySize().x);
    }
    EXPECT_NEAR(widest, 10.0f, 1e-3f);
    // Starts from the widest value, so narrow frames from before the full stretch do not count
    // towards the minimum.
    float narrowest = widest;
    for (int frame = 0; frame < 400; ++frame) {
        RunFrames(1);
        narrowest = std::min(narrowest, arrow->BodySize().x);
    }
    EXPECT_NEAR(narrowest, 3.0f, 1e-3f);
    EXPECT_TRUE(arrow->IsBodyShown());
    // No board was saved in this test, so the unit on cell 2 is the one a fresh game starts with.
    platform.Press(Screen(UnitOn(2)->Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
    RunFrames(2);
    EXPECT_FALSE(arrow->IsBodyShown());
}

TEST_F(BattleManagerTest, TheIdleHintShowsTheLastMergeablePairAfterTwoAndAHalfSeconds) {
    // Allies in order: A1 A2 B1 B2, both kinds mergeable: the hint shows B1 and B2.
    SaveBoard({{0, "VRAPTOR"}, {1, "VRAPTOR"}, {5, "BLACKHAWK"}, {6, "BLACKHAWK"}});
    LoadMain();
    auto* helper = Find<game::MergeHelper>();
    // The hint is due after 2.5 s, which is 150 frames: 140 fall short of it and the 20 more below
    // pass it.
    RunFrames(140);  // 2.33 s
    EXPECT_EQ(helper->Pair1(), nullptr);
    RunFrames(20);
    EXPECT_EQ(helper->Pair1(), UnitOn(5));
    EXPECT_EQ(helper->Pair2(), UnitOn(6));
    // One sign is checked for each half of the pair: the outline on the first unit and the lit
    // cell under the second.
    EXPECT_EQ(UnitOn(5)->GetGameUnit()->MaterialName(), "OutlinedCharacters");
    EXPECT_TRUE(PlayerGrid().GetSellByNumber(6)->IsHighlighted());
    EXPECT_TRUE(engine.GetScene().Find("AfkScreen") != nullptr);

    // A touch clears it.
    platform.Press(Screen({0.0f, 0.0f, -40.0f}));
    RunFrames(1);
    EXPECT_EQ(UnitOn(5)->GetGameUnit()->MaterialName(), "Characters");
    EXPECT_FALSE(PlayerGrid().GetSellByNumber(6)->IsHighlighted());
}

TEST_F(BattleManagerTest, StartingTheFirstBattleEndsTheFirstTutorialStage) {
    User::SetTutorStage(0);
    LoadMain();
    // Checked again after the load, so that the step to 1 below can only come from StartBattle.
    ASSERT_EQ(User::TutorStage(), 0);
    Battle().StartBattle();
    EXPECT_EQ(User::TutorStage(), 1);
    EXPECT_TRUE(Battle().IsBattleProcess());
    // The removal cell leaves with the battle start.
    EXPECT_FALSE(Find<game::DeletingSell>()->GetGameObject().ActiveSelf());
}

TEST_F(BattleManagerTest, DeveloperEnemiesAndClearingTheField) {
    SaveBoard({{2, "VRAPTOR"}, {3, "BLACKHAWK"}});
    LoadMain();
    const int before = Battle().TotalEnemyEnemiesHp();
    // An unknown name adds nothing: the list keeps its single entry, the enemy the level brought
    // itself.
    Battle().CreateEnemyByName("NOBODY");
    EXPECT_EQ(Battle().GetEnemies().size(), 1u);
    Battle().CreateEnemyByName("TITAN");
    Battle().CreateEnemyByName("APACHE");
    ASSERT_EQ(Battle().GetEnemies().size(), 3u);
    EXPECT_EQ(Battle().TotalEnemyEnemiesHp(), before + 300 + 200);
    // On the enemy grid's first free cells, the strongest enemy's position for the drone.
    EXPECT_EQ(Battle().GetEnemies()[1]->SellNumber(), 0);
    EXPECT_EQ(Battle().GetMaxEnemyPos(), Battle().GetEnemies()[1]->Positon());

    Battle().RemoveAllUnits();
    RunFrames(1);
    EXPECT_TRUE(Battle().GetEnemies().empty());
    EXPECT_TRUE(Battle().GetAlly().empty());
    EXPECT_EQ(Battle().TotalEnemyEnemiesHp(), 0);
    EXPECT_EQ(UnitOn(2), nullptr);
    EXPECT_EQ(PlayerGrid().GetFreeSell(), PlayerGrid().GetSellByNumber(0));
    // Nothing saved: the board comes back with the next load.
    LoadMain();
    EXPECT_EQ(Battle().GetAlly().size(), 2u);
}

// The fixture with level index 3's one VRAPTOR made a third and more sturdier and twice as hard-hitting.
class ScaledEnemiesTest : public BattleManagerTest {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("mf-scaled-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(BattleManagerTest::ContentDir(), _dir,
                              std::filesystem::copy_options::recursive);
        nlohmann::json levels;
        std::ifstream(_dir / "content/levels.json") >> levels;
        levels["levels"][3]["enemyHealthScale"] = 1.555;
        levels["levels"][3]["enemyDamageScale"] = 2.0;
        std::ofstream(_dir / "content/levels.json") << levels.dump(2);
        BattleManagerTest::SetUp();
    }
    void TearDown() override {
        BattleManagerTest::TearDown();
        std::filesystem::remove_all(_dir);
    }
    std::string ContentDir() const override { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

// The scaled enemy starts with its kind's health times the factor, kept whole, which the enemy total and
// its health bar count; its hits carry the scaled damage while the player's units keep their own; and
// the whole army still pays exactly the level's reward.
TEST_F(ScaledEnemiesTest, EnemiesFightWithTheLevelsFactorsAndStillPayTheLevelReward) {
    SaveBoard({{2, "VRAPTOR"}});
    store.SetInt("Level", 3);
    User::SetBalance(0.0f);
    LoadMain();
    ASSERT_EQ(Battle().GetEnemies().size(), 1u);
    game::BattleUnit& enemy = *Battle().GetEnemies()[0];
    game::BattleUnit& ally = *Battle().GetAlly()[0];
    EXPECT_FLOAT_EQ(enemy.MaxHealth(), 156.0f);  // 100 x 1.555, rounded
    EXPECT_FLOAT_EQ(enemy.Health(), 156.0f);
    EXPECT_EQ(Battle().TotalEnemyEnemiesHp(), 156);
    EXPECT_FLOAT_EQ(enemy.Damage(), 20.0f);
    EXPECT_FLOAT_EQ(ally.MaxHealth(), 100.0f);
    EXPECT_FLOAT_EQ(ally.Damage(), 10.0f);

    Battle().StartBattle();
    for (int frame = 0; frame < 1200 && ally.Health() == 100.0f && enemy.Health() == 156.0f; ++frame) {
        RunFrames(1);
    }
    for (int frame = 0; frame < 1200 && (ally.Health() == 100.0f || enemy.Health() == 156.0f); ++frame) {
        RunFrames(1);
    }
    ASSERT_LT(ally.Health(), 100.0f) << "the enemy never hit";
    ASSERT_LT(enemy.Health(), 156.0f) << "the ally never hit";
    EXPECT_FLOAT_EQ(std::fmod(100.0f - ally.Health(), 20.0f), 0.0f);
    EXPECT_FLOAT_EQ(std::fmod(156.0f - enemy.Health(), 10.0f), 0.0f);

    const float before = User::Balance();
    const float earned = (156.0f - enemy.Health()) / 156.0f * 23.0f;
    EXPECT_NEAR(before, earned, 1e-3f);
    enemy.TakeDamage(10000.0f);
    EXPECT_NEAR(User::Balance(), 23.0f, 1e-3f);  // the whole army's worth, no more
}

}  // namespace
}  // namespace scene_test
