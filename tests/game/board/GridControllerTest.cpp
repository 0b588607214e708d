/*
 * Checks the board's grid: which cell is nearest, free or numbered, which one lights up under a
 * dragged unit, and how the removal cell looks and hides. The fixture makes five plain cells and a
 * removal cell as children of one grid object, hands them all to the controller and steps once.
 * Tests then call the controller directly with positions and units. The tracked cell carries over
 * from one GetNearSellPosition call to the next, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/board/DeletingSell.h"
#include "game/board/GridController.h"
#include "game/content/ArtPalette.h"
#include "game/content/Unit.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/units/AssetsManager.h"
#include "game/units/MergedUnit.h"
#include "tests/support/EngineFixture.h"

namespace {

// A board unit with no model: enough to occupy a cell and be compared by kind.
class StandingUnit final : public game::MergedUnit {
protected:
    void InitAdditionalData() override {}
};

// A row of five cells one unit apart along x, plus the removal cell at x 10.
class GridControllerTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        game::User::SetStore(&store);
        last.nextStage = nullptr;
        // A chain of two stages: a unit of kind first can still become last, while last has no
        // next stage and so cannot merge even with its own kind.
        first.nextStage = &last;
        engine::GameObject* root = GetScene().CreateGameObject("Grid");
        assets = root->AddComponent<game::AssetsManager>();
        std::vector<game::AssetsManager::SpritePtr> sprites;
        // The active sprite is listed twice on purpose, so that a lookup by name can be seen to
        // take the first of the two.
        for (const char* name : {"inactiveSell", "activeSell", "activeSell"}) {
            engine::Sprite sprite;
            sprite.name = name;
            sprites.push_back(std::make_shared<const engine::Sprite>(sprite));
        }
        assets->SetSprites(sprites);
        grid = root->AddComponent<game::GridController>();
        std::vector<game::Sell*> sells;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* cell = GetScene().CreateGameObject("Sell", &root->GetTransform());
            cell->GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            auto* sell = cell->AddComponent<game::Sell>();
            sell->number = i;
            sell->SetAssetsManager(assets);
            sells.push_back(sell);
        }
        engine::GameObject* removalObject =
            GetScene().CreateGameObject("DeletingSell", &root->GetTransform());
        removalObject->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
        removal = removalObject->AddComponent<game::DeletingSell>();
        // The removal cell goes last, after the numbered ones, so indices 0 to 4 match the cells'
        // numbers.
        sells.push_back(removal);
        grid->SetSells(sells);
        cells = sells;
        Step();  // the cells' start steps show them plain
    }

    void TearDown() override {
        // The engine goes down first, while the store is still set. The pointer is cleared
        // afterwards because User keeps it statically, and the store itself dies with the fixture.
        EngineFixture::TearDown();
        game::User::SetStore(nullptr);
    }

    // Puts a new unit of the given kind on a cell. Only the address of the kind is kept, so it has
    // to outlive the unit, as the fixture's own kinds do.
    StandingUnit* Occupy(int index, const game::Unit& kind) {
        auto* unit = GetScene().CreateGameObject("Unit")->AddComponent<StandingUnit>();
        unit->data = &kind;
        cells[static_cast<size_t>(index)]->SetUnit(unit);
        return unit;
    }

    engine::MemoryPreferenceStore store;
    game::Unit first;
    game::Unit last;
    game::Unit other;
    game::AssetsManager* assets = nullptr;
    game::GridController* grid = nullptr;
    game::DeletingSell* removal = nullptr;
    std::vector<game::Sell*> cells;
};

// 1.5 lies half a unit from both cells 1 and 2, and the lower index wins. There is no maximum
// distance, so a point far off still gets cell 0. The removal cell competes too: from x 9 it is 1
// away, and cell 4 is 5 away.
TEST_F(GridControllerTest, NearestCellTakesTheLowerIndexOnTiesAndAlwaysAnswers) {
    EXPECT_EQ(grid->GetNearSell({1.5f, 0.0f, 0.0f}), cells[1]);
    EXPECT_EQ(grid->GetNearSell({-100.0f, 50.0f, 3.0f}), cells[0]);
    EXPECT_EQ(grid->GetNearSell({9.0f, 0.0f, 0.0f}), removal);
}

TEST_F(GridControllerTest, FreeCellsSkipOccupantsAndNeverGiveTheRemovalCell) {
    EXPECT_EQ(grid->GetFreeSell(), cells[0]);
    for (int i = 0; i < 5; ++i) {
        Occupy(i, other);
    }
    // The removal cell is still empty at this point, yet it is not offered as a free one. It can
    // be reached by the number -1, while a number that no cell has gives null.
    EXPECT_EQ(grid->GetFreeSell(), nullptr);
    EXPECT_EQ(grid->GetSellByNumber(-1), removal);
    EXPECT_EQ(grid->GetSellByNumber(7), nullptr);
}

TEST_F(GridControllerTest, TheCellUnderADraggedUnitLightsOnlyWhenItCouldTakeIt) {
    StandingUnit* dragged = Occupy(4, first);
    Occupy(1, first);  // identical, can merge
    Occupy(2, other);  // different kind
    Occupy(3, last);   // last stage
    // Takes cell 4 over from the first dragged unit; both units are still used as the dragged one
    // below.
    StandingUnit* lastDragged = Occupy(4, last);

    // The very first nearest cell only starts the tracking.
    grid->GetNearSellPosition(cells[0]->GetTransform().Position(), dragged);
    EXPECT_FALSE(cells[0]->IsHighlighted());
    struct Case {
        int cell;
        game::MergedUnit* unit;
        bool lit;
    };
    // The rows run in order on one grid, so each also checks that the cell lit before it goes
    // dark. Cell 1 holds the same kind with a stage to go, and cell 0 is empty, so both light.
    // Cell 2 holds another kind. Cell 3 matches its dragged unit, but that kind is at its last
    // stage.
    const Case cases[] = {{1, dragged, true},
                          {0, dragged, true},
                          {2, dragged, false},
                          {1, dragged, true},
                          {3, lastDragged, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        grid->GetNearSellPosition(cells[static_cast<size_t>(c.cell)]->GetTransform().Position(), c.unit);
        EXPECT_EQ(cells[static_cast<size_t>(c.cell)]->IsHighlighted(), c.lit);
        EXPECT_EQ(cells[static_cast<size_t>(c.cell)]->SpriteName(), c.lit ? "activeSell" : "inactiveSell");
        for (int i = 0; i < 5; ++i) {
            if (i != c.cell) {
                EXPECT_FALSE(cells[static_cast<size_t>(i)]->IsHighlighted()) << "cell " << i;
            }
        }
    }
}

TEST_F(GridControllerTest, TheRemovalCellTintsRedAndClearsToWhite) {
    // The tint comes from the art's palette.
    game::ArtPalette palette;
    palette.removalHeld = {1.0f, 0.0f, 0.0f, 1.0f};
    game::ArtPalette::Install(engine, palette);
    // The first position only starts the tracking, so a plain cell is visited before the removal
    // cell. No unit is needed for the tint.
    grid->GetNearSellPosition(cells[4]->GetTransform().Position(), nullptr);
    grid->GetNearSellPosition(removal->GetTransform().Position(), nullptr);
    EXPECT_EQ(removal->Color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    grid->ResetAllStates();
    EXPECT_EQ(removal->Color(), glm::vec4(1.0f));
    removal->Refresh(true);
    // Clearing has to reach the cell while it is inactive too, or it would come back still tinted.
    removal->GetGameObject().SetActive(false);
    grid->ClearDeletingSell();
    EXPECT_EQ(removal->Color(), glm::vec4(1.0f));
}

TEST_F(GridControllerTest, TheRemovalCellHidesAtBattleStartAndTakesTheExpandedPlacementOnActivation) {
    game::BattleManager::OnBattleStart.Invoke();
    EXPECT_FALSE(removal->GetGameObject().ActiveSelf());
    game::User::SetExpandGrid(true);
    // An arbitrary place, so that the check shows activation overwriting it. The expanded
    // placement is applied within SetActive itself, with no step in between.
    removal->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    removal->GetGameObject().SetActive(true);
    EXPECT_EQ(removal->GetTransform().LocalPosition(), game::DeletingSell::ExpandedLocalPosition);
    EXPECT_EQ(removal->GetTransform().LocalScale(), game::DeletingSell::ExpandedLocalScale);
}

TEST_F(GridControllerTest, ExpandMovesTheCellsWithTheGrid) {
    // The arguments are scale, then position. Cell 3 sits at local x 3, so it ends at 3 * 2 = 6
    // along x and moves 5 along z with the grid.
    grid->Expand({2.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(grid->GetSellPosition(3), glm::vec3(6.0f, 0.0f, 5.0f));
    EXPECT_EQ(grid->GetSellPositionByIndex(3), grid->GetSellPosition(3));
}

TEST_F(GridControllerTest, AssetLookupsTakeTheFirstMatchAndYieldNoneForUnknownNames) {
    // Sprites are compared by pointer, so this tells index 1 from its namesake at index 2.
    EXPECT_EQ(assets->GetSellStateSprite(true), assets->Sprites()[1]);
    EXPECT_EQ(assets->GetSellStateSprite(false), assets->Sprites()[0]);
    EXPECT_EQ(assets->GetMaterial("Nope"), nullptr);
    EXPECT_EQ(assets->GetParticle("CoinSplash"), nullptr);
    assets->SetSprites({});
    // The refresh looks its sprite up again, now in an emptied list, and must cope with finding
    // none.
    cells[0]->Refresh(true);
    EXPECT_EQ(cells[0]->SpriteName(), "");
}

}  // namespace
