/*
 * Checks the shipped scene layout as geometry, then the loader's answers to damaged layouts. The
 * first fixture loads main.json afresh for each test, and the tests place cells through
 * CellWorldPosition, under the normal poses from the file and under expanded poses built here.
 * Those points are projected through a real camera, compared between the two grids, or measured
 * against the ground height. The second fixture needs no engine: it writes altered JSON to a
 * temporary file and compares the start of the loader's error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/board/DeletingSell.h"
#include "game/board/SimpleCameraMove.h"
#include "game/scene/MainSceneLayout.h"
#include "game/units/MergedUnit.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::MainSceneLayout;

class MainSceneLayoutTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        auto result = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        // A fatal failure here keeps the test body from running, so the tests can use the layout
        // without checking it again.
        ASSERT_TRUE(result.Ok()) << result.error;
        layout = *result.layout;
    }

    // Keeps the grid's rotation and replaces only position and scale. The cell offsets stay those
    // of the grid, so the expanded board differs from the normal one by its pose alone.
    static MainSceneLayout::Pose Expanded(const MainSceneLayout::Grid& grid, glm::vec3 position) {
        MainSceneLayout::Pose pose = grid.pose;
        pose.position = position;
        pose.scale = {5.0f, 1.0f, 7.0f};
        return pose;
    }

    // Places a grid-local point in the world by scaling, then rotating, then translating. The
    // order matters because the scale is uneven: with scale (5, 1, 7), local (1, 0, 1) becomes (5,
    // 0, 7) before the rotation turns it.
    static glm::vec3 RemovalCell(const MainSceneLayout::Pose& grid, glm::vec3 local) {
        return grid.position + engine::Euler(grid.rotation) * (grid.scale * local);
    }

    MainSceneLayout layout;
};

// Every cell (with a unit's height above it) and, in the lobby, the removal cell must be on screen,
// in front of the camera, clear of the edges, from every framing the game uses.
TEST_F(MainSceneLayoutTest, EveryFramingShowsBothArmies) {
    engine::GameObject* object = GetScene().CreateGameObject("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetFieldOfView(layout.camera.fieldOfView);
    // A portrait screen; the edge limits in the checks below repeat these two numbers and must
    // change with them.
    camera->SetPixelSize({1080, 1920});
    object->GetTransform().SetRotation(engine::Euler(layout.camera.rotation));
    // Used only for its default camera positions, so a change to those defaults is tested here
    // too.
    game::SimpleCameraMove moves;

    const MainSceneLayout::Pose normalPlayer = layout.playerGrid.pose;
    const MainSceneLayout::Pose normalEnemy = layout.enemyGrid.pose;
    const MainSceneLayout::Pose expandedPlayer = Expanded(layout.playerGrid, {11.2f, 3.0120869f, -36.2f});
    const MainSceneLayout::Pose expandedEnemy = Expanded(layout.enemyGrid, {-11.3f, 3.0120869f, 48.1f});
    // One camera position with the grid poses it has to show. The poses are pointers to locals of
    // this test, and removalLocal is read only when lobby is true.
    struct Framing {
        const char* name;
        glm::vec3 camera;
        const MainSceneLayout::Pose* player;
        const MainSceneLayout::Pose* enemy;
        bool lobby;
        glm::vec3 removalLocal;
    };
    const Framing framings[] = {
        {"normal lobby", layout.camera.position, &normalPlayer, &normalEnemy, true,
         layout.deletingSell.position},
        {"normal battle", moves.CloserValue, &normalPlayer, &normalEnemy, false, {}},
        {"expanded lobby", moves.AlienateValue, &expandedPlayer, &expandedEnemy, true,
         game::DeletingSell::ExpandedLocalPosition},
        {"expanded battle", moves.AlienateScaleValue, &expandedPlayer, &expandedEnemy, false, {}},
    };
    // In pixels: a point must fall strictly between 60 and 1020 across and between 60 and 1860 up
    // the screen.
    const float margin = 60.0f;
    for (const Framing& framing : framings) {
        SCOPED_TRACE(framing.name);
        // The framings are heights above the field: the camera hangs from a rig on the ground.
        object->GetTransform().SetPosition(framing.camera + glm::vec3(0.0f, layout.GroundHeight(), 0.0f));
        std::vector<glm::vec3> points;
        // Fifteen cells at two heights in two grids give 60 points, and a lobby framing adds the
        // removal cell as the 61st.
        for (int i = 0; i < 15; ++i) {
            for (float height : {0.0f, 2.0f}) {
                // The pose argument decides where the cell lands, so the same cell number serves
                // both the normal and the expanded board.
                points.push_back(MainSceneLayout::CellWorldPosition(layout.playerGrid, i, framing.player) +
                                 glm::vec3(0.0f, height, 0.0f));
                points.push_back(MainSceneLayout::CellWorldPosition(layout.enemyGrid, i, framing.enemy) +
                                 glm::vec3(0.0f, height, 0.0f));
            }
        }
        if (framing.lobby) {
            // The removal cell is placed relative to the player's grid, so it has to use the same
            // pose as that grid's cells.
            points.push_back(RemovalCell(*framing.player, framing.removalLocal));
        }
        for (const glm::vec3& point : points) {
            const glm::vec3 screen = camera->WorldToScreenPoint(point);
            // Depth is checked as well because a point behind the camera can still project to x
            // and y values inside the screen.
            EXPECT_GT(screen.z, 1.0f);
            EXPECT_GT(screen.x, margin) << point.x << " " << point.y << " " << point.z;
            EXPECT_LT(screen.x, 1080.0f - margin) << point.x << " " << point.y << " " << point.z;
            EXPECT_GT(screen.y, margin) << point.x << " " << point.y << " " << point.z;
            EXPECT_LT(screen.y, 1920.0f - margin) << point.x << " " << point.y << " " << point.z;
        }
    }
}

// Lanes line up and face each other: same x per column in both grids, enemy front row (0-4) and
// player front row (10-14) nearest each other, and the expanded grid a larger copy of the normal one.
TEST_F(MainSceneLayoutTest, GridsAreNumberedTheSameWayAndExpandIntoALargerCopy) {
    const MainSceneLayout::Pose expandedPlayer = Expanded(layout.playerGrid, {11.2f, 3.0120869f, -36.2f});
    const MainSceneLayout::Pose expandedEnemy = Expanded(layout.enemyGrid, {-11.3f, 3.0120869f, 48.1f});
    // The same checks run on the normal pair and then on the expanded pair; a player pose is never
    // compared with an enemy pose of the other size.
    for (const auto& [player, enemy] : {std::pair<const MainSceneLayout::Pose*, const MainSceneLayout::Pose*>{
                                            &layout.playerGrid.pose, &layout.enemyGrid.pose},
                                        std::pair{&expandedPlayer, &expandedEnemy}}) {
        for (int i = 0; i < 15; ++i) {
            const glm::vec3 p = MainSceneLayout::CellWorldPosition(layout.playerGrid, i, player);
            const glm::vec3 e = MainSceneLayout::CellWorldPosition(layout.enemyGrid, i, enemy);
            EXPECT_NEAR(p.x, e.x, 1e-3f) << i;
            EXPECT_NEAR(p.y, layout.GroundHeight(), 1e-4f) << i;
            EXPECT_NEAR(e.y, layout.GroundHeight(), 1e-4f) << i;
            // Five cells make a row, so i - 5 is the same column one row earlier: cell 12 is
            // compared with cell 7. Row 0 has no earlier row and is skipped.
            if (i >= 5) {
                // Row r lies further toward -z (away from the camera) than row r - 1.
                EXPECT_LT(p.z, MainSceneLayout::CellWorldPosition(layout.playerGrid, i - 5, player).z);
                EXPECT_LT(e.z, MainSceneLayout::CellWorldPosition(layout.enemyGrid, i - 5, enemy).z);
            }
        }
        // Cells 12 and 2 are the middle columns of the two front rows. The difference is signed,
        // so it demands both a gap of more than 6 units and the player standing on the +z side.
        const float playerFront = MainSceneLayout::CellWorldPosition(layout.playerGrid, 12, player).z;
        const float enemyFront = MainSceneLayout::CellWorldPosition(layout.enemyGrid, 2, enemy).z;
        EXPECT_GT(playerFront - enemyFront, 6.0f);
    }
    // Spacing grows by 5/4 across and 7/5.6 along the lanes: the same shape, larger.
    const auto spacing = [this](const MainSceneLayout::Pose* pose) {
        // Cell 6 is one column and one row away from cell 0, so a single difference holds the
        // column spacing in x and the row spacing in z.
        const glm::vec3 a = MainSceneLayout::CellWorldPosition(layout.playerGrid, 0, pose);
        const glm::vec3 b = MainSceneLayout::CellWorldPosition(layout.playerGrid, 6, pose);
        return glm::abs(b - a);
    };
    const glm::vec3 normal = spacing(&layout.playerGrid.pose);
    const glm::vec3 expanded = spacing(&expandedPlayer);
    // Equal growth on both axes keeps the shape: 5/4 and 7/5.6 are both 1.25. The next check rules
    // out a board that merely stayed the same size.
    EXPECT_NEAR(expanded.x / normal.x, expanded.z / normal.z, 1e-3f);
    EXPECT_GT(expanded.x, normal.x);
}

// A held unit rises to the drag height, so the field stands just below it: the unit hovers over the
// cell it will land on. Whatever stands on the field stands on the cells' floor.
TEST_F(MainSceneLayoutTest, TheFieldStandsJustBelowTheDragHeight) {
    const float ground = layout.GroundHeight();
    // How far a held unit hovers over the floor. The bounds keep it visibly raised, yet near
    // enough to the cell below it.
    const float lift = game::MergedUnit::LocationHeight - ground;
    EXPECT_GT(lift, 0.5f);
    EXPECT_LT(lift, 2.5f);
    const glm::vec3 removal = RemovalCell(layout.playerGrid.pose, layout.deletingSell.position);
    const glm::vec3 expandedRemoval = RemovalCell(Expanded(layout.playerGrid, {11.2f, 3.0120869f, -36.2f}),
                                                  game::DeletingSell::ExpandedLocalPosition);
    // The removal cell may lie level with the floor but must stay under a carried unit, on the
    // normal board and on the expanded one.
    for (float y : {removal.y, expandedRemoval.y}) {
        EXPECT_GE(y, ground);
        EXPECT_LT(y, game::MergedUnit::LocationHeight);
    }
    // The drone's ground is given by centre and full size, so its top face is the centre plus half
    // the height. A box 2 units high would need its centre 1 unit below the floor for the two to
    // meet.
    EXPECT_NEAR(layout.drone.groundCenter.y + layout.drone.groundSize.y / 2.0f, ground, 1e-4f);
    EXPECT_GT(layout.drone.aimHeight, ground);
    EXPECT_LT(layout.drone.aimHeight, ground + 0.5f);
    EXPECT_GT(layout.drone.restPosition.y, ground + 5.0f);
    // Both ends of the bonus run are checked, since a path level at one end only would slope off
    // the floor.
    EXPECT_NEAR(layout.extras.bonus.start.y, ground, 1e-4f);
    EXPECT_NEAR(layout.extras.bonus.end.y, ground, 1e-4f);
}

// Stands apart from the fixture above because these tests feed the loader their own files and need
// neither a scene nor a loaded layout.
class MainSceneLayoutFaultTest : public ::testing::Test {
protected:
    static std::filesystem::path Write(const std::string& text) {
        // One file name per process: each write truncates the previous text, so a case must be
        // loaded before the next one is written.
        const auto path =
            std::filesystem::temp_directory_path() / ("main-layout-" + std::to_string(::getpid()) + ".json");
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(MainSceneLayoutFaultTest, ABrokenFileNamesTheFileAndTheField) {
    std::ifstream in(std::string(MF_ASSETS_DIR) + "/scene/main.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> breakIt;
        const char* expected;
    };
    // Each row introduces one fault, so the expected message is unambiguous. The misspelt section,
    // for instance, copies camera to a new key and leaves the original in place; otherwise the
    // missing camera would be a second fault.
    const Case cases[] = {
        {"missing camera", [](nlohmann::json& j) { j.erase("camera"); }, "camera: missing field"},
        {"short column list", [](nlohmann::json& j) { j["playerGrid"]["columnsX"].erase(0); },
         "playerGrid.columnsX: expected 5 numbers"},
        {"text for a number", [](nlohmann::json& j) { j["enemyGrid"]["rowsZ"][1] = "far"; },
         "enemyGrid.rowsZ[1]: expected a number"},
        {"sound kind missing", [](nlohmann::json& j) { j["sounds"].erase(3); }, "sounds: no row for Damage"},
        {"sound kind twice", [](nlohmann::json& j) { j["sounds"][1]["type"] = "Merge"; },
         "sounds[1].type: a second row for Merge"},
        {"unknown haptic", [](nlohmann::json& j) { j["sounds"][0]["haptic"] = "Buzz"; },
         "sounds[0].haptic: unknown haptic preset \"Buzz\""},
        {"sound variant not a name",
         [](nlohmann::json& j) {
             // The first entry is a valid string and the second is not, so the message has to give
             // the index of the faulty entry, not just the list.
             j["sounds"][3]["variants"] = nlohmann::json::array({"damage-2", 7});
         },
         "sounds[3].variants[1]: expected a string, found 7"},
        {"unknown environment", [](nlohmann::json& j) { j["environnements"][2]["type"] = "Rain"; },
         "environnements[2].type: \"Rain\" is not one of Default, Dust, Snow"},
        {"unit particle not listed", [](nlohmann::json& j) { j["unit"]["buyParticle"] = "Nope"; },
         "unit.buyParticle: no particle named \"Nope\" in particles"},
        // A key nothing reads is a fault, not a silent default: at the top, in a section, in a row.
        {"misspelt section", [](nlohmann::json& j) { j["camrea"] = j["camera"]; }, "camrea: unknown field"},
        {"misspelt field", [](nlohmann::json& j) { j["camera"]["fieldOfVeiw"] = 50; },
         "camera.fieldOfVeiw: unknown field"},
        {"misspelt row field", [](nlohmann::json& j) { j["particles"][2]["lifeTime"] = 1; },
         "particles[2].lifeTime: unknown field"},
        {"misspelt drone field",
         [](nlohmann::json& j) {
             j["drone"]["button"]["anchr"] = {0, 0};
         },
         "drone.button.anchr: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one row's damage does not carry over into the next.
        nlohmann::json broken = shipped;
        c.breakIt(broken);
        const auto path = Write(broken.dump());
        const auto result = game::LoadMainSceneLayout(path);
        EXPECT_FALSE(result.Ok());
        // The loader must repeat the path it was given; the match is anchored at position 0, and
        // text after the expected part is allowed.
        EXPECT_EQ(result.error.rfind(path.string() + ": " + c.expected, 0), 0u) << result.error;
        // The checks above are non-fatal, so a failing case still reaches this removal and the
        // remaining rows still run.
        std::filesystem::remove(path);
    }
    // Text that does not parse has no field to name, so the error gives a position instead. The
    // line is fixed because the text has just one; the column number is left open.
    const auto path = Write("{ not json");
    EXPECT_EQ(game::LoadMainSceneLayout(path).error.rfind(path.string() + ": line 1, column ", 0), 0u);
    std::filesystem::remove(path);
}

}  // namespace
