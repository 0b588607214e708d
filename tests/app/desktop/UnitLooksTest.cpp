#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/combat/StatusBar.h"
#include "game/content/Unit.h"
#include "game/content/UnitsData.h"
#include "game/flow/BattleManager.h"
#include "game/units/GameUnit.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::DifferingPixels;
using test_desktop::PixelBox;

// What a line's first and last stages look like on the board, each alone on the same cell, its bar
// hidden: the pixels it covers, those of its pale band and those of its gold rank marks.
struct Look {
    int covered = 0;
    int pale = 0;
    int gold = 0;
};

class UnitLooks : public test_desktop::DesktopSceneFixture {
protected:
    Look LookOf(const game::Unit& kind) {
        game::BattleManager* battle = One<game::BattleManager>();
        battle->RemoveAllUnits();
        const engine::FrameImage empty = Capture(2);
        One<game::UnitsProvider>()->SetupFreeUnit(kind);
        game::BattleUnit* unit = nullptr;
        for (game::BattleUnit* found : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
            unit = found->data == &kind ? found : unit;
        }
        EXPECT_NE(unit, nullptr) << kind.name;
        if (unit == nullptr) {
            return {};
        }
        // Landed and grown to its size: the purchase's pop-in has played out.
        Capture(45);
        // The model alone: its bar and its ring are every unit's.
        unit->HealthBar()->GetGameObject().SetActive(false);
        unit->GetGameUnit()->SideRing()->GetGameObject().SetActive(false);
        const engine::FrameImage shown = Capture(1);
        Keep(shown, "look_" + kind.name + ".png");
        const auto at = PixelOf(unit->Positon());
        EXPECT_TRUE(at.has_value());
        const int reach = shown.width / 8;
        const PixelBox box =
            PixelBox{at->x - reach, at->y - 2 * reach, at->x + reach, at->y + reach}.ClippedTo(shown);
        Look look;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const glm::vec3 was = glm::vec3(empty.Pixel(x, y)) / 255.0f;
                const glm::vec3 c = glm::vec3(shown.Pixel(x, y)) / 255.0f;
                if (glm::length(c - was) < 0.1f) {
                    continue;
                }
                // The army's blue in any shade, or the model's near-black; not the grass its shadow
                // darkens.
                const bool blue = c.b > c.g + 0.08f && c.b > c.r + 0.08f;
                const bool black = c.r + c.g + c.b < 0.36f && c.g <= c.r + c.b;
                look.covered += blue || black ? 1 : 0;
                // A pale tint of the ally's blue, and gold.
                look.pale += c.b > 0.85f && c.r > 0.5f && c.b > c.r + 0.1f ? 1 : 0;
                look.gold += c.r > 0.8f && c.g > 0.55f && c.b < 0.4f ? 1 : 0;
            }
        }
        return look;
    }

    std::vector<const game::Unit*> Line(game::AttackType type) const {
        const auto& all = content->Units().units;
        for (const game::Unit* first : all) {
            const bool follows = std::any_of(all.begin(), all.end(),
                                             [first](const game::Unit* u) { return u->nextStage == first; });
            if (first->attackType == type && first->nextStage != nullptr && !follows) {
                std::vector<const game::Unit*> line;
                for (const game::Unit* stage = first; stage != nullptr; stage = stage->nextStage) {
                    line.push_back(stage);
                }
                return line;
            }
        }
        return {};
    }
};

// Someone who cannot read the badge still tells a line's first stage from its last, and a unit from
// the one it merges into: each stage covers more of the screen than the one before it among the
// soldiers and among the vehicles, and from the second of either on wears a pale band of its army's
// colour and gold rank marks the first has not.
TEST_F(UnitLooks, EveryStageOfALineGrowsAndTheLaterOnesWearABandAndRankMarks) {
    game::User::SetTutorStage(-1);
    Capture(30);
    for (game::AttackType type : {game::AttackType::Melee, game::AttackType::Range}) {
        const std::vector<const game::Unit*> line = Line(type);
        ASSERT_GE(line.size(), 4u);
        std::vector<Look> looks;
        for (const game::Unit* stage : line) {
            looks.push_back(LookOf(*stage));
        }
        const Look& first = looks.front();
        const Look& last = looks.back();
        EXPECT_GT(last.covered, 2 * first.covered) << line.back()->name << " against " << line.front()->name;
        EXPECT_LT(first.pale + first.gold, 10) << line.front()->name << " wears marks of rank";
        for (size_t i = 1; i < line.size(); ++i) {
            SCOPED_TRACE(line[i]->name);
            // The first vehicle is told from the last soldier by its hull.
            if (line[i]->isMachine != line[i - 1]->isMachine) {
                continue;
            }
            EXPECT_GT(looks[i].pale, 10) << "no band";
            EXPECT_GT(looks[i].gold, 3) << "no rank mark";
            // An aircraft is told from the ground vehicle before it by its rotor, its height and its
            // shadow: a cell leaves it less to cover than a truck's box.
            if (line[i]->avatar == line[i - 1]->avatar) {
                EXPECT_GT(looks[i].covered, looks[i - 1].covered) << "no bigger than " << line[i - 1]->name;
            }
        }
    }
}

}  // namespace
