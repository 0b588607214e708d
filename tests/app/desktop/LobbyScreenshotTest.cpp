#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/DesktopArt.h"
#include "engine/core/Engine.h"
#include "engine/platform/Runner.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HouseAdView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/DeletingSell.h"
#include "game/board/Environnement.h"
#include "game/combat/BattleUnit.h"
#include "game/combat/StatusBar.h"
#include "game/content/ContentLoader.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainSceneLayout.h"
#include "game/scene/MainSceneUi.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/ToUiFormat.h"
#include "game/units/GameUnit.h"
#include "game/units/Sell.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::ColourCount;
using test_desktop::DifferingPixels;
using test_desktop::MeanBrightness;
using test_desktop::Near;
using test_desktop::PixelBox;

// Mean brightness of the brightest 0.5% of the box: the cores of a label's strokes.
float BrightestShare(const engine::FrameImage& frame, PixelBox box) {
    std::vector<float> values;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            // A box one pixel wide and high, so the mean is that pixel's own brightness.
            values.push_back(MeanBrightness(frame, {x, y, x + 1, y + 1}));
        }
    }
    std::sort(values.begin(), values.end(), std::greater<float>());
    const std::size_t count = std::max<std::size_t>(1, values.size() / 200);
    float sum = 0.0f;
    for (std::size_t i = 0; i < count && i < values.size(); ++i) {
        sum += values[i];
    }
    return sum / static_cast<float>(count);
}

// A fresh profile's lobby.
class LobbyScreenshot : public test_desktop::DesktopSceneFixture {};

TEST_F(LobbyScreenshot, ShowsBothGridsWhereTheCameraProjectsTheirCells) {
    const engine::FrameImage frame = Capture(30);
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    EXPECT_GT(ColourCount(frame), 8) << "the lobby looks blank";

    const engine::Camera* camera = engine::Camera::Main(engine->GetScene());
    ASSERT_NE(camera, nullptr);
    const std::vector<game::Sell*> cells = engine->GetScene().FindObjectsOfType<game::Sell>();
    ASSERT_EQ(cells.size(), 30u) << "both grids of fifteen";
    for (const game::Sell* cell : cells) {
        const glm::vec3 screen = camera->WorldToScreenPoint(cell->GetTransform().Position());
        // A point behind the camera can still project to coordinates inside the window, so depth
        // is checked before x and y are used.
        ASSERT_GT(screen.z, 0.0f);
        const int x = static_cast<int>(screen.x);
        // Screen y counts up and frame rows count down: y 100.7 in a frame of 960 rows is row 859.
        const int y = frame.height - 1 - static_cast<int>(screen.y);
        ASSERT_TRUE(x >= 0 && x < frame.width && y >= 0 && y < frame.height)
            << "cell " << cell->number << " off screen";
        EXPECT_FALSE(Near(frame.Pixel(x, y), renderer->ClearColor(), 0.03f))
            << "cell " << cell->number << " not drawn";
    }
}

TEST_F(LobbyScreenshot, ShowsEveryUnitWhereTheCameraProjectsIt) {
    Capture(30);
    // With game time running, animation would change pixels between the captures and be taken for
    // part of the hidden model.
    FreezeGameTime();
    const engine::FrameImage frame = Capture(2);
    Keep(frame, "lobby_units.png");
    const std::vector<game::BattleUnit*> units = engine->GetScene().FindObjectsOfType<game::BattleUnit>();
    ASSERT_GE(units.size(), 2u) << "the starting unit and the level's enemies";
    EXPECT_EQ(
        std::count_if(units.begin(), units.end(), [](const game::BattleUnit* u) { return !u->IsEnemy; }), 1)
        << "a fresh profile starts with one unit";
    // Each unit is hidden in turn and compared with the one full frame taken above, so it has to
    // be shown again before the next unit's turn.
    for (game::BattleUnit* unit : units) {
        SCOPED_TRACE(unit->data->name + (unit->IsEnemy ? " (enemy)" : " (ally)"));
        game::GameUnit* model = unit->GetGameUnit();
        ASSERT_NE(model, nullptr);
        const auto at = PixelOf(model->HitPoint());
        ASSERT_TRUE(at.has_value());
        ASSERT_TRUE(at->x >= 0 && at->x < frame.width && at->y >= 0 && at->y < frame.height) << "off screen";
        // What the model adds to the picture lies where the camera projects it.
        model->GetGameObject().SetActive(false);
        const engine::FrameImage without = Capture(1);
        model->GetGameObject().SetActive(true);
        // The model with the ring and the shadow at its feet.
        const int near = DifferingPixels(frame, without, PixelBox::Around(*at, 45));
        // The same comparison over the whole frame, to catch a model that is drawn away from its
        // projected point.
        const int anywhere = DifferingPixels(frame, without, {0, 0, frame.width, frame.height});
        EXPECT_GT(near, 40) << "the model is not drawn at " << at->x << "," << at->y;
        // At least nine tenths of the change must lie near the point, in whole numbers: 950 of
        // 1000 pixels pass as 9500 >= 9000, and 890 fail.
        EXPECT_GE(near * 10, anywhere * 9) << "the model is drawn elsewhere";
    }
}

TEST_F(LobbyScreenshot, TutorialBackdropDimsTheBoardButNotTheStartButtonOrTheHud) {
    Capture(30);
    FreezeGameTime();
    const engine::FrameImage shaded = Capture(2);
    Keep(shaded, "lobby_tutorial.png");
    engine::GameObject* back = engine->GetScene().Find("TutorBack");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->ActiveInHierarchy()) << "a fresh profile starts in the tutorial";
    // Hiding the shade in the stopped scene gives the same picture undimmed, which serves as the
    // measure for the board, the button and the labels.
    back->SetActive(false);
    const engine::FrameImage clear = Capture(1);
    back->SetActive(true);

    // A full-width band that leaves out the top and bottom of the window: rows 240 to 576 of 960.
    const PixelBox board{0, shaded.height / 4, shaded.width, shaded.height * 3 / 5};
    EXPECT_LT(MeanBrightness(shaded, board), 0.8f * MeanBrightness(clear, board));
    // Drawn over the shade: the start button the stage points at, whole, and the HUD's labels, whose
    // strokes keep their brightness while the field behind them is dimmed.
    struct Case {
        const char* name;
        bool label;
    };
    for (const Case c : {Case{"StartButton", false}, Case{"BalanceLabel", true}, Case{"LevelLabel", true}}) {
        SCOPED_TRACE(c.name);
        const engine::GameObject* object = engine->GetScene().Find(c.name);
        ASSERT_NE(object, nullptr);
        const PixelBox box =
            PixelBox::Of(*object->GetComponent<engine::RectTransform>(), shaded.height).ClippedTo(shaded);
        ASSERT_GT(box.Area(), 100);
        // A label's box also shows the dimmed field between its strokes, so nearly every pixel may
        // change; its brightest pixels are compared instead. The button fills its box, so there
        // fewer than 5% of the pixels may differ.
        if (c.label) {
            EXPECT_GT(BrightestShare(shaded, box), 0.9f * BrightestShare(clear, box));
        } else {
            EXPECT_LT(DifferingPixels(shaded, clear, box), box.Area() / 20);
        }
    }
}

TEST_F(LobbyScreenshot, BalanceLabelIsReadableWhereItStands) {
    const engine::FrameImage frame = Capture(30);
    const engine::GameObject* object = engine->GetScene().Find("BalanceLabel");
    ASSERT_NE(object, nullptr);
    const auto* label = object->GetComponent<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), game::ToUiFormat(game::User::Balance()));
    ASSERT_FALSE(label->Text().empty());

    // The part of the label's rect on screen, in frame rows from the top.
    const engine::UIRect rect = label->GetRectTransform().ScreenRect();
    // Clips the rect to the frame and turns it over: in 960 rows, a rect at y 900 with height 40
    // covers rows 20 to 60. The top row comes from the rect's upper edge, y + height.
    const int left = std::max(0, static_cast<int>(rect.x));
    const int right = std::min(frame.width, static_cast<int>(rect.x + rect.width));
    const int top = std::max(0, frame.height - static_cast<int>(rect.y + rect.height));
    const int bottom = std::min(frame.height, frame.height - static_cast<int>(rect.y));
    ASSERT_GT(right - left, 10);
    ASSERT_GT(bottom - top, 10);
    if (const char* folder = std::getenv("MF_SCREENSHOT_DIR"); folder != nullptr) {
        frame.WritePng(std::string(folder) + "/lobby_test.png");
    }
    // Glyph strokes stand apart from the backdrop's brightness: at least a character's worth of them,
    // and far from filling the box. The HUD is drawn over the tutorial's shade, so on a first launch too
    // the strokes stand well apart.
    std::vector<float> brightness;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const glm::u8vec4 pixel = frame.Pixel(x, y);
            brightness.push_back((0.3f * pixel.r + 0.59f * pixel.g + 0.11f * pixel.b) / 255.0f);
        }
    }
    // The median is found on a copy, because nth_element reorders its input.
    std::vector<float> sorted = brightness;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    // As strokes cover less than half of the box, the middle value belongs to the backdrop.
    const float backdrop = sorted[sorted.size() / 2];
    // Counts differences both ways, so light text on dark and dark text on light both pass. With a
    // backdrop of 0.4, a pixel counts above 0.7 or below 0.1.
    const auto strokes = std::count_if(brightness.begin(), brightness.end(),
                                       [backdrop](float b) { return std::abs(b - backdrop) > 0.3f; });
    EXPECT_GT(strokes, 25) << "no legible text for \"" << label->Text() << "\"";
    // Half the box or more standing out would mean a block or a pattern, not text.
    EXPECT_LT(strokes, static_cast<long>(brightness.size() / 2));
}

TEST_F(LobbyScreenshot, EnvironmentVariantsAreDistinctSceneryAndTheLevelsOneShows) {
    const engine::FrameImage frame = Capture(30);
    // The search takes in inactive objects as well; three variants are expected although one is
    // shown.
    const auto variants = engine->GetScene().FindObjectsOfType<game::Environnement>(true);
    ASSERT_EQ(variants.size(), 3u);
    std::vector<glm::vec4> grounds;
    int shown = 0;
    for (const game::Environnement* variant : variants) {
        const auto renderers = variant->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_GT(renderers.size(), 5u) << "ground and props";
        // The first renderer found under a variant stands for its ground, so the order of its
        // children matters to this test.
        grounds.push_back(renderers.front()->Color());
        shown += variant->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
    // All three pairs are compared, since two unequal neighbours do not rule out that the first
    // and the last are alike.
    EXPECT_NE(grounds[0], grounds[1]);
    EXPECT_NE(grounds[1], grounds[2]);
    EXPECT_NE(grounds[0], grounds[2]);
    EXPECT_EQ(shown, 1);
    // Ground, not sky, fills the view beyond the far grid.
    EXPECT_FALSE(Near(frame.Pixel(frame.width / 2, frame.height / 10), renderer->ClearColor(), 0.03f));
}

TEST(DesktopRun, ScreenshotOptionWritesTheLastFrameAsPng) {
    {
        // Load (and pin for the leak report) the libraries the run will open and close again.
        engine::DesktopSettings settings;
        settings.hidden = true;
        auto window = engine::DesktopPlatform::Open(settings);
        auto mixer = engine::MixerAudioBackend::Open();
        test_desktop::PinLoadedLibraries();
    }
    // A folder of this process's own: runs of the suite side by side must not clear each other's.
    const auto folder =
        std::filesystem::temp_directory_path() / ("mf_desktop_run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string shot = (folder / "lobby.png").string();
    const std::string profile = (folder / "profile").string();
    // The profile lies in the same folder as the picture, so the run starts from a fresh one and
    // removing the folder clears both.
    std::vector<std::string> args = {"mergefront", "--frames",  "20",   "--screenshot",
                                     shot,         "--profile", profile};
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    const int status = app::Run(static_cast<int>(argv.size()), argv.data());
    // A run that succeeds but writes no picture is taken as having no display. A failing status is
    // not skipped and reaches the assertion below.
    if (!std::filesystem::exists(shot) && status == 0) {
        GTEST_SKIP() << "no display: the run fell back to headless";
    }
    ASSERT_EQ(status, 0);
    const engine::FrameImage frame = engine::FrameImage::ReadPng(shot);
    EXPECT_EQ(frame.width, 540);
    EXPECT_EQ(frame.height, 960);
    EXPECT_GT(ColourCount(frame), 8);
    std::filesystem::remove_all(folder);
}

// Any window shape frames the whole board, and the ground runs to every edge: no sky beside the field.
class WindowShapeScreenshot : public test_desktop::DesktopSceneFixture,
                              public testing::WithParamInterface<glm::ivec2> {
protected:
    // The size is set before gtest calls SetUp, so the scene is opened in the shape under test.
    WindowShapeScreenshot() { windowSize = GetParam(); }
};

TEST_P(WindowShapeScreenshot, TheBoardFitsAndTheGroundReachesEveryEdge) {
    const engine::FrameImage frame = Capture(30);
    Keep(frame, "shape_" + std::to_string(frame.width) + "x" + std::to_string(frame.height) + ".png");
    // A fortieth of the shorter side: 13 pixels at 540x960 and 20 at 800x800.
    const int margin = std::min(frame.width, frame.height) / 40;
    // The limits start at the opposite ends, so the first cell replaces both and later ones widen
    // the span.
    glm::ivec2 low(frame.width, frame.height);
    glm::ivec2 high(0);
    for (const game::Sell* cell : engine->GetScene().FindObjectsOfType<game::Sell>()) {
        SCOPED_TRACE(cell->number);
        const auto at = PixelOf(cell->GetTransform().Position());
        ASSERT_TRUE(at.has_value());
        low = glm::min(low, *at);
        high = glm::max(high, *at);
        EXPECT_TRUE(at->x > margin && at->x < frame.width - margin && at->y > margin &&
                    at->y < frame.height - margin)
            << at->x << "," << at->y;
    }
    // The board is no postage stamp: it fills most of the window's width or of its height.
    const glm::vec2 span = glm::vec2(high - low) / glm::vec2(frame.width, frame.height);
    EXPECT_GT(std::max(span.x, span.y), 0.4f) << span.x << " x " << span.y;
    int sky = 0;
    for (int x = 0; x < frame.width; ++x) {
        // The corners are visited by both loops; as the expected count is zero, counting them
        // twice changes nothing.
        for (int y : {0, frame.height - 1}) {
            sky += Near(frame.Pixel(x, y), renderer->ClearColor(), 0.02f) ? 1 : 0;
        }
    }
    for (int y = 0; y < frame.height; ++y) {
        for (int x : {0, frame.width - 1}) {
            sky += Near(frame.Pixel(x, y), renderer->ClearColor(), 0.02f) ? 1 : 0;
        }
    }
    EXPECT_EQ(sky, 0);

    // The removal cell, shown on a full board, lies whole on screen above the house-ad banner strip
    // and clear of the lobby's buttons, so a held unit can be seen to reach it.
    auto* removal = One<game::DeletingSell>();
    ASSERT_NE(removal, nullptr);
    // Switched on by hand, because the board of a fresh profile is not full. A frame is captured
    // before the measurements, with the cell showing.
    removal->GetGameObject().SetActive(true);
    const engine::FrameImage full = Capture(1);
    Keep(full, "removal_" + std::to_string(frame.width) + "x" + std::to_string(frame.height) + ".png");
    const engine::SpriteRenderer* picture = removal->GetSpriteRenderer();
    ASSERT_NE(picture, nullptr);
    const glm::vec4 rect = picture->LocalRect();
    // The banner's height is given in canvas units, so it is scaled for this window and rounded
    // up, which puts the limit at the higher row. A height of 50 at scale 1.25 is 62.5, taken as
    // 63, so in 960 rows the limit is row 897.
    const int bannerTop =
        frame.height -
        static_cast<int>(std::ceil(engine::HouseAdView::BannerHeight *
                                   engine::Canvas::ScaleFactorFor({frame.width, frame.height})));
    // Starts inside out, with left and top at the frame's size and right and bottom at 0, so the
    // corners pull it into shape.
    PixelBox cell{frame.width, frame.height, 0, 0};
    // The local rect holds two opposite corners, x and y for one, z and w for the other; the four
    // combinations give the picture's outline.
    for (const glm::vec2& corner : {glm::vec2(rect.x, rect.y), glm::vec2(rect.z, rect.y),
                                    glm::vec2(rect.x, rect.w), glm::vec2(rect.z, rect.w)}) {
        // Goes from the picture's own plane through its world transform to the pixel, so the
        // sprite's position, turn and scale are all counted.
        const auto at = PixelOf(glm::vec3(picture->LocalToWorld() * glm::vec4(corner, 0.0f, 1.0f)));
        ASSERT_TRUE(at.has_value());
        cell = {std::min(cell.left, at->x), std::min(cell.top, at->y), std::max(cell.right, at->x),
                std::max(cell.bottom, at->y)};
    }
    EXPECT_TRUE(cell.left >= 0 && cell.right < frame.width && cell.top >= 0)
        << "removal cell " << cell.left << "," << cell.top << " - " << cell.right << "," << cell.bottom;
    EXPECT_LT(cell.bottom, bannerTop) << "the removal cell reaches under the banner from row " << bannerTop;
    for (const char* button : {game::MainSceneUi::StartButton, game::MainSceneUi::BuyMeleeButton,
                               game::MainSceneUi::BuyRangeButton}) {
        // The buy buttons hide during the first tutorial steps; they show later over the same ground.
        PixelBox box;
        // Goes through the rects with inactive ones included, so a hidden button is still found.
        // If none bears the name, the box keeps no area and the assertion after the loop fails.
        for (const engine::RectTransform* rect :
             engine->GetScene().FindObjectsOfType<engine::RectTransform>(true)) {
            box = rect->GetGameObject().Name() == button ? PixelBox::Of(*rect, frame.height) : box;
        }
        ASSERT_GT(box.Area(), 0) << button;
        // Two boxes are apart as soon as one lies wholly to the left, right, above or below the
        // other; a shared edge is allowed.
        EXPECT_TRUE(cell.right <= box.left || cell.left >= box.right || cell.bottom <= box.top ||
                    cell.top >= box.bottom)
            << "the removal cell lies under " << button;
    }
}

// A bonus run comes into view from the screen's edge at once, its finger over it.
TEST_P(WindowShapeScreenshot, TheBonusRunnerComesInFromTheEdgeWithItsFinger) {
    // Lets the lobby settle before the run is started, so the time measured below belongs to the
    // runner alone.
    Capture(30);
    auto* runnerControl = engine->GetScene().FindObjectOfType<game::BonusDinoControll>(true);
    ASSERT_NE(runnerControl, nullptr);
    runnerControl->Activate(25);
    const float start = engine->GetTime().GameTime();
    // The wait is in game time, so the runner has the same 0.4 seconds to come in whatever the
    // real frame rate; time is stopped next to hold it there.
    runner->RunUntil([&] { return engine->GetTime().GameTime() > start + 0.4f; }, 10000);
    FreezeGameTime();
    const engine::FrameImage frame = Capture(1);
    Keep(frame, "runner_" + std::to_string(frame.width) + "x" + std::to_string(frame.height) + ".png");
    const auto at = PixelOf(runnerControl->GetTransform().Position());
    ASSERT_TRUE(at.has_value());
    EXPECT_TRUE(at->x >= 0 && at->x < frame.width && at->y >= 0 && at->y < frame.height)
        << "the runner is still off screen at " << at->x << "," << at->y;
    const engine::GameObject* finger = engine->GetScene().Find("BonusFinger");
    ASSERT_NE(finger, nullptr) << "no finger over the runner";
    const PixelBox box = PixelBox::Of(*finger->GetComponent<engine::RectTransform>(), frame.height);
    // The finger may hang over the window's edge beside the runner, but more than a third of it
    // must show: of 3000 pixels, over 1000.
    EXPECT_GT(box.ClippedTo(frame).Area(), box.Area() / 3) << "the finger is off screen";
}

// Tall, wide and square windows, each run through both parameterised tests above.
INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeScreenshot,
                         testing::Values(glm::ivec2(540, 960), glm::ivec2(960, 540), glm::ivec2(800, 800)));

}  // namespace

namespace {

// Arrow pixels in the frame: the tutorial arrow's gold.
int ArrowPixels(const engine::FrameImage& frame, PixelBox box) {
    return test_desktop::PixelsNear(frame, box, {0.98f, 0.72f, 0.16f, 1.0f}, 0.12f);
}

// The tutorial's second stage: the melee button was tapped, and an arrow points at the starting unit
// on cell 2, filling from its tail to its tip.
TEST_F(LobbyScreenshot, TheTutorialArrowPointsDownAtTheStartingUnitAndLeavesItInView) {
    game::User::SetTutorStage(1);
    Capture(30);
    engine::GameObject* buy = engine->GetScene().Find(game::MainSceneUi::BuyMeleeButton);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->GetComponent<engine::Button>()->Click());
    ASSERT_EQ(game::User::TutorStage(), 2);
    engine::GameObject* arrowObject = engine->GetScene().Find("TutorArrow");
    ASSERT_NE(arrowObject, nullptr);
    ASSERT_TRUE(arrowObject->ActiveInHierarchy());
    auto* arrow = arrowObject->GetComponent<engine::Image>();
    FreezeGameTime();
    arrow->SetFillAmount(1.0f);
    const engine::FrameImage full = Capture(2);
    Keep(full, "tutorial_arrow.png");
    arrow->SetFillAmount(0.5f);
    const engine::FrameImage half = Capture(1);

    const PixelBox box =
        PixelBox::Of(*arrowObject->GetComponent<engine::RectTransform>(), full.height).ClippedTo(full);
    ASSERT_GT(box.Area(), 400);
    // A shape that points down: its rows of gold are widest at the head and narrow to a tip at the
    // bottom, where a square would be as wide as anywhere.
    std::vector<int> widths;
    for (int y = box.top; y < box.bottom; ++y) {
        widths.push_back(ArrowPixels(full, {box.left, y, box.right, y + 1}));
    }
    const auto widest = std::max_element(widths.begin(), widths.end());
    ASSERT_GT(*widest, 10) << "no arrow drawn";
    int lowest = static_cast<int>(widths.size()) - 1;
    while (lowest > 0 && widths[static_cast<size_t>(lowest)] == 0) {
        --lowest;
    }
    EXPECT_LT(widths[static_cast<size_t>(lowest)] * 4, *widest) << "the bottom is as wide as the rest";
    EXPECT_GT(widest - widths.begin(), static_cast<long>(widths.size() / 2))
        << "the head is not at the bottom";
    const int shaftRow = static_cast<int>(widths.size() / 5);
    EXPECT_LT(widths[static_cast<size_t>(shaftRow)] * 3, *widest * 2) << "no shaft narrower than the head";

    // Half filled, only the tail shows.
    const int mid = (box.top + box.bottom) / 2;
    EXPECT_GT(ArrowPixels(half, {box.left, box.top, box.right, mid}), 50);
    EXPECT_LT(ArrowPixels(half, {box.left, mid + 4, box.right, box.bottom}), 10);

    // The unit it points at, its bar and its badge stay in view under the tip.
    game::BattleUnit* unit = nullptr;
    for (game::BattleUnit* candidate : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
        if (!candidate->IsEnemy && candidate->SellNumber() == 2) {
            unit = candidate;
        }
    }
    ASSERT_NE(unit, nullptr) << "the starting unit on cell 2";
    for (const glm::vec3& point : {unit->Positon(), unit->GetGameUnit()->HitPoint(),
                                   unit->HealthBar()->StageBadge()->GetTransform().Position()}) {
        const auto at = PixelOf(point);
        ASSERT_TRUE(at.has_value());
        EXPECT_GT(at->y, box.bottom) << "covered by the arrow at " << at->x << "," << at->y;
        EXPECT_LT(ArrowPixels(full, PixelBox::Around(*at, 6)), 3);
    }
    // ... and the tip is right above them.
    const auto head = PixelOf(unit->HealthBar()->GetTransform().Position());
    ASSERT_TRUE(head.has_value());
    EXPECT_LT(head->y - box.bottom, full.height / 8) << "the arrow floats far from its unit";
    EXPECT_LT(std::abs(head->x - (box.left + box.right) / 2), full.width / 20) << "the arrow is off its unit";
}

}  // namespace
