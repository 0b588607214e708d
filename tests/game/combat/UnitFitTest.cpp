/*
 * Measures vehicles and soldiers from the shipped content on the shipped field: whether drawn
 * meshes stay within their cells, which navigation radius a unit gets, and how near fighting
 * vehicles come to one another. LineKinds picks the kinds to place, the tests put them on one or
 * both boards, and after some frames the results are read from world positions and navigation
 * agents. Sizes are compared with values from the loaded layout, so a change to the content or to
 * the field can fail these tests without any change in code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/BattleUnit.h"
#include "game/content/Unit.h"
#include "game/content/UnitsData.h"
#include "game/units/GameUnit.h"
#include "tests/game/combat/BattleFixture.h"

namespace combat_test {
namespace {

// The shipped unit lines on the shipped field: how big each kind is drawn on its cell and how much
// room it keeps in battle.
class UnitFitTest : public BattleFixture {
protected:
    // Points the fixture at the shipped assets, so the content and layout used below are the real
    // ones.
    std::string ContentDir() const override { return MF_ASSETS_DIR; }

    // Every kind that stands on a board: a stage of some line (the drone upgrade is none).
    std::vector<const game::Unit*> LineKinds(bool machines) const {
        const std::vector<const game::Unit*>& all = content.content->Units().units;
        std::vector<const game::Unit*> kinds;
        for (const game::Unit* kind : all) {
            // The last stage of a line has no next stage and is recognised only as the next stage
            // of another kind. In a line A to B to C, A and B pass by the first test and C by the
            // second.
            const bool inLine = kind->nextStage != nullptr ||
                                std::any_of(all.begin(), all.end(), [kind](const game::Unit* other) {
                                    return other->nextStage == kind;
                                });
            if (inLine && kind->isMachine == machines) {
                kinds.push_back(kind);
            }
        }
        return kinds;
    }

    struct Footprint {
        // The box starts inside out, so the first vertex sets all four bounds.
        float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
    };
    // The world x and z the unit's drawn parts cover.
    static Footprint FootprintOf(const game::MergedUnit& unit) {
        Footprint box;
        for (const auto& renderer : unit.GetGameUnit()->Renderers()) {
            // Parts that are not drawn at the moment, such as a wreck on a living unit, must not
            // widen the footprint.
            if (!renderer || !renderer->IsVisible() || renderer->GetMesh() == nullptr) {
                continue;
            }
            const glm::mat4 toWorld = renderer->LocalToWorld();
            // Goes through the vertices themselves, as the corners of a box around a turned mesh
            // would reach further than what is drawn.
            for (const glm::vec3& local : renderer->GetMesh()->positions) {
                const glm::vec3 world(toWorld * glm::vec4(local, 1.0f));
                box.minX = std::min(box.minX, world.x);
                box.maxX = std::max(box.maxX, world.x);
                box.minZ = std::min(box.minZ, world.z);
                box.maxZ = std::max(box.maxZ, world.z);
            }
        }
        return box;
    }

    // Every vehicle stage on both boards, each unit's drawn parts inside its cell's picture.
    void ExpectVehiclesInsideTheirCells(const char* grid) {
        LoadEmpty();
        for (const game::Unit* kind : LineKinds(true)) {
            Provider().SetupFreeUnit(*kind);
            Battle().CreateEnemyByName(kind->name);
        }
        RunFrames(2);
        // The sprite's height lies along world z on the ground, which is why half.y is compared
        // with z below.
        const glm::vec2 half = layout.layout->cellSpriteSize * 0.5f;
        int checked = 0;
        for (bool enemy : {false, true}) {
            for (int cell = 0; cell < 15; ++cell) {
                game::Sell* sell = (enemy ? EnemyGrid() : PlayerGrid()).GetSellByNumber(cell);
                const game::MergedUnit* unit = sell->GetMergedUnit();
                // Fewer units than cells are placed, so empty cells are normal and are passed
                // over.
                if (unit == nullptr) {
                    continue;
                }
                ++checked;
                const glm::vec3 middle = sell->GetTransform().Position();
                const Footprint box = FootprintOf(*unit);
                const std::string where = std::string(grid) + (enemy ? " enemy " : " player ") + "cell " +
                                          std::to_string(cell) + ": " + unit->data->name;
                EXPECT_GE(box.minX, middle.x - half.x) << where;
                EXPECT_LE(box.maxX, middle.x + half.x) << where;
                EXPECT_GE(box.minZ, middle.z - half.y) << where;
                EXPECT_LE(box.maxZ, middle.z + half.y) << where;
            }
        }
        // Shows that each kind found a cell on both boards; a unit that could not be placed would
        // otherwise go unnoticed.
        EXPECT_EQ(checked, 2 * static_cast<int>(LineKinds(true).size())) << grid;
    }
};

TEST_F(UnitFitTest, EveryVehicleStageStaysInsideItsCellOnTheNormalAndTheExpandedBoard) {
    // With no vehicles at all, the count of checked units would match at zero and the test would
    // pass without looking at anything.
    ASSERT_FALSE(LineKinds(true).empty());
    ExpectVehiclesInsideTheirCells("normal");
    // The setting is changed before the helper runs again, because the helper loads the scene anew
    // and the board is then built with it.
    game::User::SetExpandGrid(true);
    ExpectVehiclesInsideTheirCells("expanded");
}

TEST_F(UnitFitTest, MachinesKeepTheTemplatesRoomAndSoldiersAStepApartEvenAfterAMergeIntoAVehicle) {
    const float machineRoom = layout.layout->unitNavigationRadius;
    // If both radii were equal, the checks below could not tell a machine's room from a soldier's.
    ASSERT_GT(machineRoom, game::BattleUnit::SoldierRadius);
    LoadEmpty();
    // Machines go to the player and soldiers to the enemy, so each list can be held against a
    // single radius.
    for (const game::Unit* kind : LineKinds(true)) {
        Provider().SetupFreeUnit(*kind);
    }
    for (const game::Unit* kind : LineKinds(false)) {
        Battle().CreateEnemyByName(kind->name);
    }
    RunFrames(1);
    for (const auto& unit : Battle().GetAlly()) {
        EXPECT_EQ(unit->NavigationAgent()->Radius(), machineRoom) << unit->data->name;
    }
    for (const auto& unit : Battle().GetEnemies()) {
        EXPECT_EQ(unit->NavigationAgent()->Radius(), game::BattleUnit::SoldierRadius) << unit->data->name;
    }

    // The last soldier of the melee line merged with its twin: the vehicle it becomes gets its room.
    const game::Unit* lastSoldier = nullptr;
    for (const game::Unit* kind : LineKinds(false)) {
        if (kind->nextStage != nullptr && kind->nextStage->isMachine && !kind->isRange) {
            lastSoldier = kind;
        }
    }
    ASSERT_NE(lastSoldier, nullptr);
    LoadEmpty();
    Provider().SetupFreeUnit(*lastSoldier);
    Provider().SetupFreeUnit(*lastSoldier);
    RunFrames(1);
    ASSERT_EQ(AllyOn(0)->NavigationAgent()->Radius(), game::BattleUnit::SoldierRadius);
    // The two soldiers took cells 0 and 1. Dropping one on the other merges them, and the result
    // stands on the target cell.
    DragToCell(0, 1);
    ASSERT_NE(AllyOn(1), nullptr);
    // Makes sure the merge gave the next stage before its radius is judged.
    ASSERT_EQ(AllyOn(1)->data, lastSoldier->nextStage);
    EXPECT_EQ(AllyOn(1)->NavigationAgent()->Radius(), machineRoom);
}

TEST_F(UnitFitTest, VehiclesFightingOverOneSpotDoNotDriveThroughEachOther) {
    LoadEmpty();
    std::vector<const game::Unit*> walkers;
    for (const game::Unit* kind : LineKinds(true)) {
        // Ranged vehicles are left out, as the test needs units that drive right up to each other.
        if (!kind->isRange) {
            walkers.push_back(kind);
        }
    }
    ASSERT_GE(walkers.size(), 2u);
    // Two of each melee vehicle on either side: they all drive at one another across the field.
    for (int copy = 0; copy < 2; ++copy) {
        for (const game::Unit* kind : walkers) {
            Provider().SetupFreeUnit(*kind);
            Battle().CreateEnemyByName(kind->name);
        }
    }
    RunFrames(1);
    Battle().StartBattle();
    float closest = FLT_MAX;
    std::string pair;
    // Runs for at most 20 seconds of 60 frames and stops early once the battle has ended. The
    // distance is taken after every frame, since a short overlap would be missed by a look at the
    // end.
    for (int frame = 0; frame < 60 * 20 && !Battle().isBattleEnded; ++frame) {
        RunFrames(1);
        std::vector<const game::BattleUnit*> alive;
        for (const auto* side : {&Battle().GetAlly(), &Battle().GetEnemies()}) {
            for (const auto& unit : *side) {
                // The dead drop out of the comparison, so driving over a wreck does not count.
                if (unit && unit->IsAllive()) {
                    alive.push_back(unit.Get());
                }
            }
        }
        for (size_t i = 0; i < alive.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a unit with itself.
            // Allies are paired with each other as well as with enemies.
            for (size_t j = i + 1; j < alive.size(); ++j) {
                const glm::vec3 a = alive[i]->Positon();
                const glm::vec3 b = alive[j]->Positon();
                const float apart = glm::length(glm::vec2(a.x - b.x, a.z - b.z));
                if (apart < closest) {
                    closest = apart;
                    pair = alive[i]->data->name + " and " + alive[j]->data->name;
                }
            }
        }
    }
    // Each fills most of a cell: two never come closer than most of a cell's width apart.
    const glm::vec2 cell = layout.layout->cellSpriteSize;
    // The limit follows the shorter side of a cell: a cell of 2 by 3 would demand more than 1.6
    // between centres.
    EXPECT_GT(closest, 0.8f * std::min(cell.x, cell.y)) << pair;
}

}  // namespace
}  // namespace combat_test
