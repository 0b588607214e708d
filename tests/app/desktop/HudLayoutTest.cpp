/*
 * Compares the screen rectangles of named HUD controls with those of the board's cells and fails
 * on any overlap. For each window shape the test walks through several levels and grid states: it
 * stores the profile values, brings up the lobby, checks it, starts the battle and checks again
 * with the camera moved in. Controls and cells are both measured in screen pixels with y up, so
 * they are compared without conversion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/SimpleCameraMove.h"
#include "game/flow/BattleManager.h"
#include "game/scene/CollectionScene.h"
#include "game/scene/ExtrasScene.h"
#include "game/scene/MainSceneUi.h"
#include "game/units/Sell.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

struct Shape {
    // Becomes the ending of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    glm::ivec2 size;
};

// Screen pixels, y up: [min, max).
struct Box {
    glm::vec2 min;
    glm::vec2 max;
    // The comparisons are strict, so boxes that merely touch do not overlap: 0 to 10 and 10 to 20
    // are clear of each other.
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

// The HUD on the canvas and the board in the world, in every window shape: nothing of the HUD may lie
// over a cell, in the lobby or once the battle's camera has moved in.
class HudLayout : public test_desktop::DesktopSceneFixture, public testing::WithParamInterface<Shape> {
protected:
    // Set in the constructor because gtest calls SetUp only afterwards, so the size is known
    // before the scene is prepared.
    HudLayout() { windowSize = GetParam().size; }

    // Every cell of both grids as the camera shows its picture.
    std::vector<Box> CellBoxes() const {
        std::vector<Box> boxes;
        const engine::Camera* camera = engine::Camera::Main(engine->GetScene());
        const glm::vec2 half = layout->cellSpriteSize * 0.5f;
        for (const game::Sell* cell : engine->GetScene().FindObjectsOfType<game::Sell>()) {
            if (cell->number < 0) {
                continue;
            }
            const glm::vec3 center = cell->GetTransform().Position();
            // Starts inside out, so the first corner replaces both limits.
            Box box{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (const glm::vec2& corner :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                // The picture lies flat, so its height runs along the world's z. The upright box
                // around four projected corners can be larger than the picture itself, which makes
                // the check stricter, not looser.
                const glm::vec3 screen = camera->WorldToScreenPoint(
                    center + glm::vec3(corner.x * half.x, 0.0f, corner.y * half.y));
                box.min = glm::min(box.min, glm::vec2(screen));
                box.max = glm::max(box.max, glm::vec2(screen));
            }
            boxes.push_back(box);
        }
        return boxes;
    }

    void ExpectHudClearOfCells(const std::vector<const char*>& names) {
        const std::vector<Box> cells = CellBoxes();
        // Without this count an empty list of cells would pass every check. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        ASSERT_EQ(cells.size(), 30u);
        for (const char* name : names) {
            const engine::GameObject* object = engine->GetScene().Find(name);
            ASSERT_NE(object, nullptr) << name;
            // A hidden control covers nothing, but one missing from the scene has already failed
            // above.
            if (!object->ActiveInHierarchy()) {
                continue;
            }
            const engine::UIRect r = object->GetComponent<engine::RectTransform>()->ScreenRect();
            const Box control{{r.x, r.y}, {r.x + r.width, r.y + r.height}};
            for (std::size_t i = 0; i < cells.size(); ++i) {
                EXPECT_FALSE(control.Overlaps(cells[i]))
                    << name << " (" << r.x << "," << r.y << " " << r.width << "x" << r.height
                    << ") lies over a cell reaching up to y " << cells[i].max.y;
            }
        }
    }
};

TEST_P(HudLayout, NoHudControlLiesOverACellInTheLobbyOrTheBattle) {
    struct Case {
        int level;  // one-based, as the HUD reads it
        bool expanded;
    };
    const std::vector<const char*> lobbyHud = {"UIBalance", "UILevel", "UILevelControl",
                                               game::ExtrasScene::SettingsButtonName,
                                               game::CollectionScene::CollectionButtonName};
    const std::vector<const char*> battleHud = {"UIBalance", "UILevel", "UILevelControl", "UIBattleBarHp"};
    bool first = true;
    for (const Case c : {Case{1, false}, Case{9, false}, Case{9, true}, Case{26, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.expanded ? ", expanded grid" : ""));
        // The stored level counts from zero: case 9 stores 8 here and 9 in LvlCounter.
        store.SetInt("Level", c.level - 1);
        store.SetInt("LvlCounter", c.level);
        store.SetInt("Tutor", -1);
        store.SetInt("Grid", c.expanded ? 1 : 0);
        // The first case uses the scene from the fixture's SetUp. Later ones follow a battle and
        // need Main loaded again to return to a lobby with the new values.
        if (!first) {
            engine->GetSceneManager().LoadScene("Main");
        }
        first = false;
        runner->RunFrames(10);
        ExpectHudClearOfCells(lobbyHud);

        game::BattleManager* battle = engine->GetScene().FindObjectsOfType<game::BattleManager>().front();
        // The camera moves in at once, so the battle is still on when it has arrived.
        engine->GetScene().FindObjectsOfType<game::SimpleCameraMove>().front()->SetDuration(0.01f);
        engine::GameObject* start = engine->GetScene().Find(game::MainSceneUi::StartButton);
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->GetComponent<engine::Button>()->Click());
        ASSERT_TRUE(battle->IsBattleProcess());
        runner->RunFrames(3);
        // Asked again after the frames have run, since a battle that ended meanwhile would no
        // longer show the view to be checked.
        ASSERT_TRUE(battle->IsBattleProcess());
        ExpectHudClearOfCells(battleHud);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayout,
                         testing::Values(Shape{"Portrait", {540, 960}}, Shape{"Landscape", {960, 540}},
                                         Shape{"TallPortrait", {720, 1280}}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
