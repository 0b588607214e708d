/*
 * Plays the main scene through its fixture: a test seeds the preference store, loads the scene,
 * acts on it by purchases or by pointer presses followed by simulated frames, then compares the
 * board in memory with the saved entries. Data has to be in the store before the load, because the
 * board is restored from it when the scene starts. A second load in the same test reads back what
 * the first run wrote, which shows that the saved state and not just the live objects is right.
 * Unit pointers are taken after a load, since each load builds the board anew.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/InFrontOfCanvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FramePass.h"
#include "engine/ui/RectTransform.h"
#include "game/board/DeletingSell.h"
#include "game/board/Environnement.h"
#include "game/board/InputProvider.h"
#include "game/board/SimpleCameraMove.h"
#include "game/board/UILock.h"
#include "game/combat/MeleeUnit.h"
#include "game/scene/MainSceneUi.h"
#include "game/services/AudioManager.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace scene_test {
namespace {

using game::AttackType;
using game::User;

class MainSceneTest : public MainSceneFixture {};

TEST_F(MainSceneTest, FirstLaunchPlacesOneStartingUnitOnCellTwoAndNeverASecond) {
    LoadMain();
    ASSERT_NE(UnitOn(2), nullptr);
    EXPECT_EQ(UnitOn(2)->data, &Kind("VRAPTOR"));
    EXPECT_EQ(Battle().GetAlly().size(), 1u);
    EXPECT_TRUE(User::IsFirstSetup());
    // A saved board is a list of entries "User0", "User1" and so on, with "Lenght" holding their
    // count. The entry's index is separate from its cell: here index 0 describes cell 2.
    EXPECT_EQ(store.GetString("User0"), R"({"sell":2,"name":"VRAPTOR"})");
    EXPECT_EQ(store.GetInt("Lenght"), 1);
    EXPECT_EQ(store.GetString("UserSave0"), "VRAPTOR");

    // This load finds the entry saved by the first one and restores it. A starting unit handed out
    // a second time would raise the ally count to 2.
    LoadMain();
    EXPECT_EQ(Battle().GetAlly().size(), 1u);
    ASSERT_NE(UnitOn(2), nullptr);
    EXPECT_EQ(UnitOn(2)->data, &Kind("VRAPTOR"));
    EXPECT_EQ(store.GetInt("Lenght"), 1);
}

TEST_F(MainSceneTest, BuyingFillsTheFirstFreeCellAndRaisesThePrice) {
    LoadMain();
    User::SetBalance(3.0f);
    User::SetMeleeCost(1.0f);
    int bought = 0;
    auto subscription = game::UnitsProvider::UnitBought.Subscribe([&bought] { ++bought; });

    // The starting unit stands on cell 2, so cell 0 is the first free one. The balance goes from 3
    // to 3 - 1 = 2 and the melee price from 1 to 1 x 1.25, while the range price is kept apart and
    // stays at 1.
    Provider().BuyUnit(AttackType::Melee, User::MeleeCost(), false, -1);
    ASSERT_NE(UnitOn(0), nullptr);
    EXPECT_EQ(UnitOn(0)->data, &Kind("VRAPTOR"));
    EXPECT_FLOAT_EQ(User::Balance(), 2.0f);
    EXPECT_FLOAT_EQ(User::MeleeCost(), 1.25f);  // the fixture's level 0 multiplier
    EXPECT_FLOAT_EQ(User::RangeCost(), 1.0f);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(User::SavedUnits().at(0), "VRAPTOR");

    // Too poor: nothing at all happens.
    User::SetBalance(0.99f);
    // The balance of 0.99 is just below the price of 1, so cell 1, the next free one, has to stay
    // empty and the event must not fire again.
    Provider().BuyUnit(AttackType::Range, 1.0f, false, -1);
    EXPECT_EQ(UnitOn(1), nullptr);
    EXPECT_EQ(bought, 1);

    // A rewarded unit costs nothing and leaves the price alone.
    Provider().BuyUnit(AttackType::Range, 0.0f, false, -1);
    // Cell 0 holds the earlier purchase, so the free unit takes cell 1. The balance is still 0.99,
    // which covers a price of 0.
    ASSERT_NE(UnitOn(1), nullptr);
    EXPECT_EQ(UnitOn(1)->data, &Kind("BLACKHAWK"));
    EXPECT_FLOAT_EQ(User::RangeCost(), 1.0f);
}

TEST_F(MainSceneTest, DraggingOntoAnIdenticalUnitMergesIntoTheNextStage) {
    LoadMain();
    User::SetBalance(10.0f);
    Provider().BuyUnit(AttackType::Melee, 1.0f, false, -1);  // cell 0
    game::MergedUnit* dragged = UnitOn(0);
    ASSERT_NE(dragged, nullptr);

    // The purchase on cell 0 is the same kind as the starting unit on cell 2, which is what makes
    // this drop a merge.
    DragToCell(0, 2);

    EXPECT_EQ(UnitOn(0), nullptr);
    ASSERT_NE(UnitOn(2), nullptr);
    // The dragged object survives the merge: it takes over the target's cell and its data changes
    // to the next stage. Comparing pointers tells this apart from a newly created unit.
    EXPECT_EQ(UnitOn(2), dragged);
    EXPECT_EQ(UnitOn(2)->data, &Kind("STORMER"));
    EXPECT_EQ(Battle().GetAlly().size(), 1u);
    EXPECT_EQ(User::SavedUnits(), (std::map<int, std::string>{{2, "STORMER"}}));
    EXPECT_EQ(store.GetInt("Lenght"), 1);
    EXPECT_EQ(store.GetString("User0"), R"({"sell":2,"name":"STORMER"})");
    // The "UserSave" list, counted by "OpenLenght", holds kinds and not units. VRAPTOR was
    // obtained twice but is listed once, so STORMER becomes the second name, at index 1.
    EXPECT_EQ(store.GetInt("OpenLenght"), 2);
    EXPECT_EQ(store.GetString("UserSave1"), "STORMER");
}

TEST_F(MainSceneTest, AHeldUnitLightsTheCellsOfItsMergePartnersUntilItLands) {
    LoadMain();  // the starting soldier stands on cell 2
    User::SetBalance(100.0f);
    Provider().BuyUnit(AttackType::Melee, 1.0f, false, -1);  // cell 0, the same kind
    Provider().BuyUnit(AttackType::Range, 1.0f, false, -1);  // cell 1, another kind
    ASSERT_EQ(UnitOn(0)->data, UnitOn(2)->data);
    ASSERT_NE(UnitOn(1)->data, UnitOn(2)->data);
    game::MergedUnit* held = UnitOn(0);

    // The pointer stays pressed after this call, so the highlight is checked while the unit is
    // still in hand. Cell 5 is free, which makes the later release a plain move and not a merge.
    HoldOver(*held, CellPosition(5));
    EXPECT_TRUE(PlayerGrid().GetSellByNumber(2)->IsHighlighted());
    EXPECT_FALSE(PlayerGrid().GetSellByNumber(1)->IsHighlighted());

    platform.Release();
    // The highlight goes out only after the landing, so the frames have to cover the whole flight.
    // At 60 frames and 20 units a second, 90 frames are enough for 30 units.
    RunFrames(90);
    EXPECT_EQ(UnitOn(5), held);
    EXPECT_FALSE(PlayerGrid().GetSellByNumber(2)->IsHighlighted());
}

TEST_F(MainSceneTest, DropsThatCannotMergeFlyBack) {
    struct Case {
        const char* name;
        const char* target;  // the kind on cell 2
        const char* dragged;
    };
    // Both reasons for refusing a merge are covered: the kinds differ, or they match but there is
    // no further stage to merge into.
    const Case cases[] = {
        {"different kind", "VRAPTOR", "BLACKHAWK"},
        {"identical last stage", "TITAN", "TITAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by the loop's cases, so it is wiped first. The tutorial stage is set
        // after the wipe so that the wipe cannot undo it.
        store.DeleteAll();
        User::SetTutorStage(-1);
        // A board saved with the target on cell 2 and the dragged unit on cell 4.
        store.SetInt("First", 1);
        // The count has to match the entries written below it, because it tells the restore how
        // many "User" keys to read.
        store.SetInt("Lenght", 2);
        store.SetString("User0", std::string(R"({"sell":2,"name":")") + c.target + "\"}");
        store.SetString("User1", std::string(R"({"sell":4,"name":")") + c.dragged + "\"}");
        LoadMain();
        game::MergedUnit* dragged = UnitOn(4);
        game::MergedUnit* target = UnitOn(2);
        ASSERT_NE(dragged, nullptr);

        DragToCell(4, 2);

        // Both objects must be the same ones as before the drop, each on its old cell with its old
        // kind. The saved map is compared as a whole, so a lost or extra entry fails too.
        EXPECT_EQ(UnitOn(4), dragged);
        EXPECT_EQ(UnitOn(2), target);
        EXPECT_EQ(dragged->data, &Kind(c.dragged));
        EXPECT_TRUE(engine::ApproximatelyEqual(dragged->Positon(), CellPosition(4)));
        EXPECT_EQ(User::SavedUnits(), (std::map<int, std::string>{{2, c.target}, {4, c.dragged}}));
    }
}

TEST_F(MainSceneTest, DropOnAFreeCellMovesTheSavedEntry) {
    LoadMain();
    DragToCell(2, 9);
    EXPECT_EQ(UnitOn(2), nullptr);
    ASSERT_NE(UnitOn(9), nullptr);
    // The entry keeps its index 0 and only its cell number changes from 2 to 9. A move that added
    // an entry would leave a count of 2.
    EXPECT_EQ(store.GetString("User0"), R"({"sell":9,"name":"VRAPTOR"})");
    EXPECT_EQ(store.GetInt("Lenght"), 1);
}

// Fills the board with last-stage units (nothing can merge) so the removal cell is shown.
void SaveFullBoard(engine::MemoryPreferenceStore& store, const char* kind) {
    // With "First" at 1 the starting unit is not handed out as long as a saved unit can be placed.
    // The board has 15 cells, numbered 0 to 14, and entry i stands on cell i. Call this before
    // loading the scene.
    store.SetInt("First", 1);
    store.SetInt("Lenght", 15);
    for (int i = 0; i < 15; ++i) {
        store.SetString("User" + std::to_string(i),
                        R"({"sell":)" + std::to_string(i) + R"(,"name":")" + kind + "\"}");
    }
}

TEST_F(MainSceneTest, SellingOnTheRemovalCellRefundsCostTimesLevelPlusOne) {
    SaveFullBoard(store, "TITAN");
    LoadMain();
    auto* removal = Find<game::DeletingSell>();
    // The removal cell has to be showing before the drop, since a hidden one sends the unit back.
    ASSERT_TRUE(removal->GetGameObject().ActiveInHierarchy());
    User::SetBalance(1.0f);
    User::SetMeleeCost(1.5f);
    game::MergedUnit* sold = UnitOn(0);

    DragUnit(*sold, removal->GetTransform().Position());

    // The level counts from 0, so the factor is the level plus one: 1.5 x (3 + 1) = 6, which added
    // to the balance of 1 gives 7.
    EXPECT_FLOAT_EQ(User::Balance(), 1.0f + 1.5f * 4.0f);  // TITAN is lvl 3
    // The sold object is switched off, so the pointer taken before the sale can still be asked for
    // its state.
    EXPECT_FALSE(sold->GetGameObject().ActiveSelf());
    EXPECT_EQ(UnitOn(0), nullptr);
    EXPECT_EQ(User::SavedUnits().count(0), 0u);
    EXPECT_EQ(store.GetInt("Lenght"), 14);
    EXPECT_EQ(Battle().GetAlly().size(), 14u);
    EXPECT_TRUE(User::RemoveTutorShow());
    // A free cell again: the removal cell hides itself.
    EXPECT_FALSE(removal->GetGameObject().ActiveSelf());
}

TEST_F(MainSceneTest, ARemovalCellThatIsHiddenSendsTheUnitBack) {
    LoadMain();
    auto* removal = Find<game::DeletingSell>();
    ASSERT_FALSE(removal->GetGameObject().ActiveInHierarchy());
    game::MergedUnit* unit = UnitOn(2);
    // A hidden cell still has a position, so the unit can be dropped exactly there. The drop must
    // count as one on no valid target, and the unit returns to cell 2.
    DragUnit(*unit, removal->GetTransform().Position());
    EXPECT_EQ(UnitOn(2), unit);
    EXPECT_TRUE(unit->GetGameObject().ActiveSelf());
}

TEST_F(MainSceneTest, APurchaseDuringTheRemovalKeepsTheNewUnit) {
    SaveFullBoard(store, "TITAN");
    LoadMain();
    auto* removal = Find<game::DeletingSell>();
    User::SetBalance(5.0f);
    User::SetMeleeCost(1.0f);
    game::MergedUnit* sold = UnitOn(6);

    const glm::vec3 over = removal->GetTransform().Position();
    HoldOver(*sold, over);
    platform.Release();
    // Two frames are enough to start the removal but not to finish it, which is the moment the
    // purchase has to fall into. More frames here could end the shrinking first and test nothing.
    RunFrames(2);
    ASSERT_TRUE(sold->IsRemoving());
    // The freed cell takes the purchase while the sold unit still shrinks.
    Provider().BuyUnit(AttackType::Range, 1.0f, false, -1);
    // The board was full, so cell 6 is the only free one and the purchase must land there. This
    // shows that the cell is released when the sale starts and not when the shrinking ends.
    game::MergedUnit* bought = UnitOn(6);
    ASSERT_NE(bought, nullptr);
    ASSERT_NE(bought, sold);
    RunFrames(30);

    EXPECT_FALSE(sold->GetGameObject().ActiveSelf());
    // The end of the removal must not clear the cell or the saved entry by number, because by now
    // both belong to the new unit. The count is 15 - 1 + 1 = 15.
    EXPECT_EQ(UnitOn(6), bought);
    EXPECT_EQ(User::SavedUnits().at(6), "BLACKHAWK");
    EXPECT_EQ(store.GetInt("Lenght"), 15);

    // A reload checks the stored entry itself: cell 6 has to come back as the purchased kind.
    LoadMain();
    ASSERT_NE(UnitOn(6), nullptr);
    EXPECT_EQ(UnitOn(6)->data, &Kind("BLACKHAWK"));
}

// The finger goes down again on the unit while it shrinks and carries it over its neighbour: nothing is
// picked, the sale ends as it began, and the neighbour keeps its cell and its saved entry.
TEST_F(MainSceneTest, AUnitBeingSoldCannotBePickedUpAgain) {
    SaveFullBoard(store, "TITAN");
    LoadMain();
    auto* removal = Find<game::DeletingSell>();
    auto* input = Find<game::InputProvider>();
    User::SetBalance(0.0f);
    User::SetMeleeCost(1.0f);
    game::MergedUnit* sold = UnitOn(6);
    game::MergedUnit* neighbour = UnitOn(7);

    HoldOver(*sold, removal->GetTransform().Position());
    platform.Release();
    RunFrames(2);
    ASSERT_TRUE(sold->IsRemoving());
    EXPECT_FALSE(sold->CanDrag());
    // This presses on the shrinking unit and carries the finger over cell 7. If it were picked up,
    // the drop could disturb the neighbour there.
    HoldOver(*sold, CellPosition(7));
    EXPECT_FALSE(input->IsSelected());
    // Nor is any other unit picked while the sale runs.
    platform.Release();
    RunFrames(1);
    HoldOver(*UnitOn(8), CellPosition(6));
    EXPECT_FALSE(input->IsSelected());
    platform.Release();
    RunFrames(30);

    EXPECT_FALSE(sold->GetGameObject().ActiveSelf());
    EXPECT_EQ(UnitOn(6), nullptr);
    EXPECT_EQ(UnitOn(7), neighbour);
    // The refund is 1 x (3 + 1) = 4 on a balance of 0. Paying out the same unit twice would give
    // 8.
    EXPECT_FLOAT_EQ(User::Balance(), 4.0f);  // one sale: TITAN is lvl 3
    EXPECT_EQ(Battle().GetAlly().size(), 14u);
    EXPECT_EQ(User::SavedUnits().size(), 14u);
    EXPECT_EQ(User::SavedUnits().count(6), 0u);
    EXPECT_EQ(User::SavedUnits().at(7), "TITAN");
    EXPECT_EQ(store.GetInt("Lenght"), 14);

    // The gap at cell 6 must also survive a reload, with the other 14 cells still filled from the
    // store.
    LoadMain();
    EXPECT_EQ(Battle().GetAlly().size(), 14u);
    EXPECT_EQ(UnitOn(6), nullptr);
    for (int number = 0; number < 15; ++number) {
        if (number != 6) {
            ASSERT_NE(UnitOn(number), nullptr) << "cell " << number;
        }
    }
}

// The starting unit never shares a cell, and a save whose units could none be placed still leaves a
// level the player can start: the starting unit, as on a first launch.
TEST_F(MainSceneTest, TheStartingUnitTakesAFreeStartingCellAndStandsInForALostBoard) {
    struct Case {
        const char* name;
        int first;
        int level;
        std::vector<std::string> entries;
        std::map<int, std::string> board;  // after the start, in memory and in the store
    };
    // The starting unit belongs on cell 2. A "First" other than 1 hands it out again beside
    // restored units, but not when one of them already stands on cell 2. With "First" at 1 it
    // appears only if no entry could be placed, so a single surviving TITAN on cell 9 is left
    // alone.
    const Case cases[] = {
        {"a damaged First beside a unit on the starting cell",
         7,
         0,
         {R"({"sell":2,"name":"STORMER"})"},
         {{2, "STORMER"}}},
        {"a damaged First beside a unit elsewhere",
         7,
         0,
         {R"({"sell":5,"name":"STORMER"})"},
         {{2, "VRAPTOR"}, {5, "STORMER"}}},
        {"a nameless entry", 1, 0, {R"({"sell":3,"name":""})"}, {{2, "VRAPTOR"}}},
        {"unknown kinds on a later level",
         1,
         5,
         {R"({"sell":3,"name":"GONE"})", R"({"sell":4,"name":"X"})"},
         {{2, "VRAPTOR"}}},
        {"one entry lost, one placed",
         1,
         5,
         {R"({"sell":3,"name":"GONE"})", R"({"sell":9,"name":"TITAN"})"},
         {{9, "TITAN"}}},
        {"a count with no entries behind it", 1, 5, {""}, {{2, "VRAPTOR"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        User::SetTutorStage(-1);
        store.SetInt("First", c.first);
        store.SetInt("Level", c.level);
        // The count includes entries that are left unwritten below, which is how a case can
        // announce more units than the store holds.
        store.SetInt("Lenght", static_cast<int>(c.entries.size()));
        for (size_t i = 0; i < c.entries.size(); ++i) {
            if (!c.entries[i].empty()) {
                store.SetString("User" + std::to_string(i), c.entries[i]);
            }
        }
        // The next level comes back the same.
        for (int load = 0; load < 2; ++load) {
            LoadMain();
            // The saved map, the ally list and the cells are three separate records of the board,
            // and all of them have to agree with the expected one.
            EXPECT_EQ(User::SavedUnits(), c.board);
            EXPECT_EQ(Battle().GetAlly().size(), c.board.size());
            for (const auto& [number, name] : c.board) {
                ASSERT_NE(UnitOn(number), nullptr) << "cell " << number;
                EXPECT_EQ(UnitOn(number)->data->name, name);
            }
        }
    }
}

TEST_F(MainSceneTest, ARestartRestoresTheSameBoardOnTheSameCells) {
    store.SetInt("First", 1);
    store.SetInt("Lenght", 3);
    store.SetString("User0", R"({"sell":0,"name":"VRAPTOR"})");
    store.SetString("User1", R"({"sell":3,"name":"STORMER"})");
    store.SetString("User2", R"({"sell":7,"name":"APACHE"})");
    for (int load = 0; load < 2; ++load) {
        LoadMain();
        ASSERT_EQ(Battle().GetAlly().size(), 3u);
        EXPECT_EQ(UnitOn(0)->data, &Kind("VRAPTOR"));
        EXPECT_EQ(UnitOn(3)->data, &Kind("STORMER"));
        EXPECT_EQ(UnitOn(7)->data, &Kind("APACHE"));
        // The kind's data alone would not show which class was created, so the cast checks that a
        // melee kind is restored as a melee unit.
        EXPECT_NE(dynamic_cast<game::MeleeUnit*>(UnitOn(3)), nullptr);
        EXPECT_TRUE(engine::ApproximatelyEqual(UnitOn(7)->Positon(), CellPosition(7)));
    }
}

TEST_F(MainSceneTest, TheExpandedGridComesAtTheNextSceneStart) {
    store.SetInt("First", 1);
    store.SetInt("Lenght", 1);
    store.SetString("User0", R"({"sell":4,"name":"TITAN"})");  // past the melee expansion unit
    LoadMain();
    // These are copies of the positions, so they keep the normal layout for comparison after the
    // battle starts and after the scene is loaded again.
    const glm::vec3 normalEnemyGrid = EnemyGrid().GetTransform().Position();
    const glm::vec3 normalCell = CellPosition(4);

    Battle().StartBattle();
    EXPECT_TRUE(User::ExpandGrid());
    // Starting the battle only records that the grid is to expand. Nothing may move in the running
    // scene, so the comparison is exact.
    EXPECT_EQ(EnemyGrid().GetTransform().Position(), normalEnemyGrid);
    EXPECT_EQ(CellPosition(4), normalCell);

    LoadMain();
    EXPECT_TRUE(
        engine::ApproximatelyEqual(EnemyGrid().GetTransform().Position(), {-11.3f, 3.0120869f, 48.1f}));
    EXPECT_TRUE(
        engine::ApproximatelyEqual(PlayerGrid().GetTransform().Position(), {11.2f, 3.0120869f, -36.2f}));
    EXPECT_EQ(PlayerGrid().GetTransform().LocalScale(), glm::vec3(5.0f, 1.0f, 7.0f));
    auto* camera = Find<game::SimpleCameraMove>();
    EXPECT_TRUE(engine::ApproximatelyEqual(camera->GetTransform().LocalPosition(), camera->AlienateValue));
    // The board comes back on the expanded grid: the restore ran after the expansion.
    ASSERT_NE(UnitOn(4), nullptr);
    EXPECT_TRUE(engine::ApproximatelyEqual(UnitOn(4)->Positon(), CellPosition(4)));
    // Without this check the previous one would also pass on a grid that had not moved, since both
    // sides of it come from the same cell.
    EXPECT_FALSE(engine::ApproximatelyEqual(CellPosition(4), normalCell));
}

TEST_F(MainSceneTest, AnAllyOfExactlyTheExpansionKindDoesNotExpand) {
    store.SetInt("First", 1);
    store.SetInt("Lenght", 1);
    store.SetString("User0", R"({"sell":4,"name":"STORMER"})");
    LoadMain();
    // The comparison is strict: STORMER is the limit itself and leaves the flag off, while TITAN,
    // the stage beyond it, turns it on.
    Battle().StartBattle();
    EXPECT_FALSE(User::ExpandGrid());
}

TEST_F(MainSceneTest, TouchesDuringTheBattleOrOnEmptyGroundPickNothing) {
    LoadMain();
    auto* input = Find<game::InputProvider>();
    platform.Press(Screen({0.0f, 0.0f, -30.0f}));
    RunFrames(1);
    EXPECT_FALSE(input->IsSelected());
    // The release and its frame end the first touch, so that the press below counts as a new one.
    platform.Release();
    RunFrames(1);

    Battle().StartBattle();
    // The same press on the same unit does pick it up before a battle, as the next test shows, so
    // the battle is what blocks it here.
    platform.Press(Screen(UnitOn(2)->Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
    RunFrames(1);
    EXPECT_FALSE(input->IsSelected());
}

TEST_F(MainSceneTest, AWindowDropsAHeldUnit) {
    LoadMain();
    auto* input = Find<game::InputProvider>();
    platform.Press(Screen(UnitOn(2)->Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
    RunFrames(1);
    ASSERT_TRUE(input->IsSelected());
    game::UILock window;
    window.Hold();
    // The pointer is still pressed during this frame. The lock alone has to make the input let go
    // of the unit.
    RunFrames(1);
    EXPECT_FALSE(input->IsSelected());
}

// Carried across the lobby's buttons, the held unit is drawn again after the canvas they are on, and
// before the HUD's and the windows'; once dropped it is drawn with the board again.
TEST_F(MainSceneTest, TheHeldUnitIsDrawnInFrontOfTheLobbysButtons) {
    LoadMain();
    game::MergedUnit* held = UnitOn(2);
    const engine::Canvas* lobbyCanvas = engine.GetScene()
                                            .Find(game::MainSceneUi::StartButton)
                                            ->GetComponent<engine::RectTransform>()
                                            ->RootCanvas();
    const engine::Canvas* hudCanvas = engine.GetScene().Find("HudCanvas")->GetComponent<engine::Canvas>();
    // Returns where in the drawing order the held unit's extra pass and the given canvas come,
    // with -1 for one that is absent. A larger index is drawn later and so lies on top.
    auto inFrontAt = [&](const std::vector<engine::FramePass>& passes, const engine::Canvas* canvas) {
        std::ptrdiff_t front = -1;
        std::ptrdiff_t at = -1;
        for (std::size_t i = 0; i < passes.size(); ++i) {
            // The kind is tested first, so the front pointer is followed only for passes of the
            // in-front kind.
            if (passes[i].kind == engine::FramePass::Kind::InFront &&
                &passes[i].front->GetGameObject() == &held->GetGameObject()) {
                front = static_cast<std::ptrdiff_t>(i);
            }
            if (passes[i].canvas == canvas) {
                at = static_cast<std::ptrdiff_t>(i);
            }
        }
        return std::pair{front, at};
    };

    HoldOver(*held, CellPosition(0) + glm::vec3(0.0f, 0.0f, -6.0f));
    ASSERT_TRUE(Find<game::InputProvider>()->IsSelected());
    const std::vector<engine::FramePass> holding = engine::FramePass::Plan(engine.GetScene());
    const auto [front, lobby] = inFrontAt(holding, lobbyCanvas);
    const auto [sameFront, hud] = inFrontAt(holding, hudCanvas);
    // An absent pass has index -1, which would satisfy the check against the HUD below, so its
    // presence is established first.
    ASSERT_GE(front, 0) << "the held unit is not drawn in front of anything";
    EXPECT_GT(front, lobby) << "the lobby's buttons cover the held unit";
    EXPECT_LT(front, hud) << "the held unit covers the HUD";
    EXPECT_EQ(holding.front().kind, engine::FramePass::Kind::World);

    platform.Release();
    RunFrames(2);
    EXPECT_EQ(inFrontAt(engine::FramePass::Plan(engine.GetScene()), lobbyCanvas).first, -1);
}

// Held over the removal cell or over an identical unit when the battle starts, a unit neither sells nor
// merges: it goes back to its own cell and fights from there.
TEST_F(MainSceneTest, AUnitHeldWhenTheBattleStartsGoesBackToItsCell) {
    for (bool overRemoval : {true, false}) {
        SCOPED_TRACE(overRemoval ? "over the removal cell" : "over an identical unit");
        store.DeleteAll();
        User::SetTutorStage(-1);
        // The kind decides which drop would be possible. A board of TITAN has no merges and shows
        // the removal cell, while on a board of VRAPTOR the unit on cell 7 is a merge partner for
        // the one on cell 6.
        SaveFullBoard(store, overRemoval ? "TITAN" : "VRAPTOR");
        LoadMain();
        game::MergedUnit* held = UnitOn(6);
        const glm::vec3 over =
            overRemoval ? Find<game::DeletingSell>()->GetTransform().Position() : CellPosition(7);
        HoldOver(*held, over);
        ASSERT_TRUE(Find<game::InputProvider>()->IsSelected());

        // The battle starts while the finger is still down, and one frame passes before the
        // release, so the input has to give up the unit before the drop can take effect.
        Battle().StartBattle();
        RunFrames(1);
        platform.Release();
        RunFrames(30);
        EXPECT_FALSE(held->IsRemoving());
        EXPECT_TRUE(held->GetGameObject().ActiveSelf());
        EXPECT_EQ(UnitOn(6), held);
        EXPECT_EQ(held->data->name, overRemoval ? "TITAN" : "VRAPTOR");
        // A sale or a merge would each leave 14 allies and 14 entries.
        EXPECT_EQ(Battle().GetAlly().size(), 15u);
        EXPECT_EQ(store.GetInt("Lenght"), 15);
    }
}

// The frame that loads "Main" is also the first one drawn of it: by then the level has picked its
// scenery and the army and the enemies stand on their cells, or that picture would flash the bare build
// (every scenery variant at once, an empty board) at every launch and every level.
TEST_F(MainSceneTest, TheFrameThatLoadsTheSceneShowsItSetUp) {
    engine.GetSceneManager().LoadScene(game::MainScene::Name);
    // The scene is loaded directly and given exactly one frame, because a later frame could hide a
    // setup that came too late.
    RunFrames(1);
    int shown = 0;
    for (const game::Environnement* variant :
         engine.GetScene().FindObjectsOfType<game::Environnement>(true)) {
        shown += variant->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_NE(UnitOn(2), nullptr);
    EXPECT_EQ(Battle().GetEnemies().size(), 1u);
}

TEST_F(MainSceneTest, TheBattleManagerStartsBeforeTheUnitsProvider) {
    LoadMain();
    const auto components = engine.GetScene().FindObjectsOfType<engine::Component>(true);
    // Finds a component by its address and gives its index in the scene's list. The test takes
    // this order as the order of starting.
    const auto position = [&components](const engine::Component* component) {
        return std::find(components.begin(), components.end(), component) - components.begin();
    };
    EXPECT_LT(position(&Battle()), position(&Provider()));
    EXPECT_LT(position(game::AudioManager::Instance()), position(&Provider()));
}

TEST_F(MainSceneTest, EnemiesOfTheLevelStandOnTheirCellsFacingThePlayer) {
    LoadMain();
    ASSERT_EQ(Battle().GetEnemies().size(), 1u);  // the fixture's level 0: VRAPTOR on enemy cell 7
    game::BattleUnit* enemy = Battle().GetEnemies().front().Get();
    EXPECT_EQ(enemy->SellNumber(), 7);
    EXPECT_EQ(Battle().TotalEnemyEnemiesHp(), 100);
    // Enemies face +z toward the player's grid, allies -z toward them.
    EXPECT_GT(CellPosition(7).z, enemy->Positon().z);
    // The z part of a unit-length direction is the cosine of its angle to the axis, so 0.99 allows
    // a deviation of about 8 degrees.
    EXPECT_GT(enemy->GetTransform().Forward().z, 0.99f);
    EXPECT_LT(UnitOn(2)->GetTransform().Forward().z, -0.99f);
}

TEST_F(MainSceneTest, AReleasedUnitFliesAtTwentyUnitsASecondAndBlocksPicksMeanwhile) {
    LoadMain();
    User::SetBalance(10.0f);
    Provider().BuyUnit(AttackType::Range, 1.0f, false, -1);  // cell 0
    game::MergedUnit* unit = UnitOn(2);
    auto* input = Find<game::InputProvider>();
    platform.Press(Screen(unit->Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
    RunFrames(1);
    ASSERT_TRUE(input->IsSelected());
    const glm::vec3 own = CellPosition(2);
    // The finger points at the spot directly above the unit's own cell at drag height, so the
    // flight after the release is a vertical drop whose length is known.
    platform.SetPointerPosition(Screen({own.x, game::MergedUnit::LocationHeight, own.z}));
    RunFrames(5);
    platform.Release();
    RunFrames(1);
    ASSERT_TRUE(unit->IsFly());
    // Straight down from the drag height to the field, at 20 units per second.
    const glm::vec3 released = unit->Positon();
    // One frame of flight has already passed, and at 20 / 60 it covers about 0.33 units, which is
    // why the tolerance is 0.5.
    EXPECT_NEAR(released.y, game::MergedUnit::LocationHeight, 0.5f);
    // Distance divided by speed gives seconds, and 60 frames make a second. A drop of 4 units
    // would take 0.2 seconds, or 12 frames.
    const int flightFrames = static_cast<int>((released.y - own.y) / 20.0f * 60.0f);
    ASSERT_GE(flightFrames, 3);

    platform.Press(Screen(UnitOn(0)->Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
    RunFrames(1);
    EXPECT_FALSE(input->IsSelected());  // another unit is still flying
    platform.Release();
    // One frame has run since the position was measured, so the unit is checked after flightFrames
    // - 2 frames, just before landing, and again five frames later. For a flight of 12 frames that
    // means 10 and 15.
    RunFrames(flightFrames - 3);
    EXPECT_TRUE(unit->IsFly());
    RunFrames(5);
    EXPECT_FALSE(unit->IsFly());
    // Back on its own cell, its entry rewritten under the same number.
    EXPECT_EQ(UnitOn(2), unit);
    EXPECT_TRUE(engine::ApproximatelyEqual(unit->Positon(), own));
    EXPECT_EQ(User::SavedUnits().at(2), "VRAPTOR");
    EXPECT_EQ(store.GetInt("Lenght"), 2);
}

// The held unit rises to the drag height yet stays under the finger, and the cell the finger points
// at is the cell it lands on, across the whole grid, normal or expanded.
TEST_F(MainSceneTest, AHeldUnitHangsUnderTheFingerOverTheCellItWillLandOn) {
    for (bool expanded : {false, true}) {
        SCOPED_TRACE(expanded ? "expanded" : "normal");
        store.DeleteAll();
        User::SetTutorStage(-1);
        User::SetTutorStage(-1);
        // The flag has to be set before the load, because the grid takes its layout only when the
        // scene starts.
        User::SetExpandGrid(expanded);
        LoadMain();
        game::MergedUnit* unit = UnitOn(2);
        ASSERT_NE(unit, nullptr);
        platform.Press(Screen(unit->Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
        RunFrames(1);
        ASSERT_TRUE(Find<game::InputProvider>()->IsSelected());
        for (int cell = 0; cell < 15; ++cell) {
            SCOPED_TRACE(cell);
            const glm::vec2 finger = Screen(CellPosition(cell));
            platform.SetPointerPosition(finger);
            // The held unit needs some frames to follow the finger to the next cell before its
            // position is compared.
            RunFrames(20);
            EXPECT_NEAR(unit->Positon().y, game::MergedUnit::LocationHeight, 1e-3f);
            EXPECT_LT(glm::distance(Screen(unit->Positon()), finger), 3.0f);
            // The unit hangs above the field, so matching the finger on screen does not by itself
            // put it over the right cell. The nearest cell is therefore looked up from the unit's
            // own position, as a separate check.
            EXPECT_EQ(PlayerGrid().GetNearSell(unit->Positon())->number, cell);
        }
        platform.Release();
        RunFrames(30);
        // The loop leaves the finger on cell 14, so the release has to land the unit there and
        // free cell 2.
        EXPECT_EQ(UnitOn(14), unit);
        EXPECT_EQ(UnitOn(2), nullptr);
    }
}

TEST_F(MainSceneTest, ADamagedSaveSkipsWhatItCannotPlaceAndPlaysOn) {
    // Only the first entry is usable. The others have an unknown kind, cell numbers 40 and -1
    // outside the range 0 to 14, and text that does not parse, and each must be skipped without
    // stopping the restore.
    store.SetInt("First", 1);
    store.SetInt("Lenght", 5);
    store.SetString("User0", R"({"sell":1,"name":"VRAPTOR"})");
    store.SetString("User1", R"({"sell":4,"name":"NO-SUCH-UNIT"})");
    store.SetString("User2", R"({"sell":40,"name":"VRAPTOR"})");
    store.SetString("User3", R"({"sell":-1,"name":"VRAPTOR"})");
    store.SetString("User4", "not json");
    LoadMain();
    ASSERT_EQ(Battle().GetAlly().size(), 1u);
    EXPECT_EQ(UnitOn(1)->data, &Kind("VRAPTOR"));
    EXPECT_EQ(UnitOn(4), nullptr);
    // A unit bought onto the cell of an entry that could not be placed is saved.
    User::SetBalance(50.0f);
    // Cell 1 is taken, so the four purchases fill cells 0, 2, 3 and 4 in turn, and the last one
    // reaches the cell named by the unknown kind's entry.
    for (int i = 0; i < 4; ++i) {
        Provider().BuyUnit(AttackType::Melee, 1.0f, false, -1);
    }
    ASSERT_NE(UnitOn(4), nullptr);
    EXPECT_EQ(User::SavedUnits().at(4), "VRAPTOR");
    // The count matches the damaged one but now stands for five real units, one restored and four
    // bought. The reload below confirms that all five can be placed.
    EXPECT_EQ(store.GetInt("Lenght"), 5);
    LoadMain();
    EXPECT_EQ(Battle().GetAlly().size(), 5u);
}

}  // namespace
}  // namespace scene_test
