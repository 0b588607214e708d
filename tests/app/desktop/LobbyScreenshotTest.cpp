#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/DesktopArt.h"
#include "app/EnvironmentScenery.h"
#include "engine/core/Engine.h"
#include "engine/platform/Runner.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Environnement.h"
#include "game/board/Sell.h"
#include "game/content/ContentLoader.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainSceneLayout.h"
#include "game/ui/ToUiFormat.h"

namespace test_desktop {
void PinLoadedLibraries();
}

namespace {

bool Near(glm::u8vec4 pixel, glm::vec4 color, float tolerance) {
    return glm::all(
        glm::lessThan(glm::abs(glm::vec3(pixel) / 255.0f - glm::vec3(color)), glm::vec3(tolerance)));
}

// How many distinct colours a frame has, counted coarsely: a blank frame has one or two.
int ColourCount(const engine::FrameImage& frame) {
    std::vector<bool> seen(4096, false);
    int count = 0;
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
        const int key = (frame.rgba[i] >> 4) << 8 | (frame.rgba[i + 1] >> 4) << 4 | (frame.rgba[i + 2] >> 4);
        if (!seen[static_cast<std::size_t>(key)]) {
            seen[static_cast<std::size_t>(key)] = true;
            ++count;
        }
    }
    return count;
}

// A fresh profile's lobby, built as the desktop run builds it, in a hidden 540x960 window.
class LobbyScreenshot : public testing::Test {
protected:
    void SetUp() override {
        engine::DesktopSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        std::string reason;
        platform = engine::DesktopPlatform::Open(settings, &reason);
        if (platform == nullptr) {
            GTEST_SKIP() << "no window: " << reason;
        }
        test_desktop::PinLoadedLibraries();
        auto loaded = game::LoadContent(MF_ASSETS_DIR);
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        content = std::move(loaded.content);
        auto layoutResult = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        ASSERT_TRUE(layoutResult.Ok()) << layoutResult.error;
        layout = std::make_unique<game::MainSceneLayout>(*layoutResult.layout);
        game::User::SetStore(&store);
        engine::EngineSettings engineSettings;
        engineSettings.screenSize = platform->ScreenSize();
        engine = std::make_unique<engine::Engine>(engineSettings);
        renderer = std::make_unique<engine::GlRenderer>(*engine);
        runner = std::make_unique<engine::Runner>(*engine, *platform);
        scenery = std::make_unique<app::EnvironmentScenery>(*engine);
        engine::RenderAssets& assets = engine::RenderAssets::Of(*engine);
        app::RegisterFlagSprites(*content, assets);
        app::RegisterBoardArt(assets);
        app::RegisterEnvironmentIcons(*content, assets);
        app::RenderUnitPortraits(*renderer, *content, assets);
        game::GameScenes::Register(*engine, *content, *layout);
    }
    void TearDown() override {
        scenery.reset();
        runner.reset();
        renderer.reset();
        engine.reset();
        platform.reset();
        game::User::SetStore(nullptr);
    }

    engine::FrameImage Capture(int frames) {
        runner->RunFrames(frames - 1);
        renderer->RequestCapture();
        runner->RunFrame();
        auto frame = renderer->TakeCapture();
        return frame.has_value() ? *frame : engine::FrameImage{};
    }

    engine::MemoryPreferenceStore store;
    std::unique_ptr<const game::GameContent> content;
    std::unique_ptr<game::MainSceneLayout> layout;
    std::unique_ptr<engine::DesktopPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::Runner> runner;
    std::unique_ptr<app::EnvironmentScenery> scenery;
};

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
        ASSERT_GT(screen.z, 0.0f);
        const int x = static_cast<int>(screen.x);
        const int y = frame.height - 1 - static_cast<int>(screen.y);
        ASSERT_TRUE(x >= 0 && x < frame.width && y >= 0 && y < frame.height)
            << "cell " << cell->number << " off screen";
        EXPECT_FALSE(Near(frame.Pixel(x, y), renderer->ClearColor(), 0.03f))
            << "cell " << cell->number << " not drawn";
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
    // and far from filling the box. On a first launch the tutorial's shade lies over the whole HUD, so
    // the strokes are told apart by a modest step in brightness.
    std::vector<float> brightness;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const glm::u8vec4 pixel = frame.Pixel(x, y);
            brightness.push_back((0.3f * pixel.r + 0.59f * pixel.g + 0.11f * pixel.b) / 255.0f);
        }
    }
    std::vector<float> sorted = brightness;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const float backdrop = sorted[sorted.size() / 2];
    const auto strokes = std::count_if(brightness.begin(), brightness.end(),
                                       [backdrop](float b) { return std::abs(b - backdrop) > 0.08f; });
    EXPECT_GT(strokes, 25) << "no legible text for \"" << label->Text() << "\"";
    EXPECT_LT(strokes, static_cast<long>(brightness.size() / 2));
}

TEST_F(LobbyScreenshot, EnvironmentVariantsAreDistinctSceneryAndTheLevelsOneShows) {
    const engine::FrameImage frame = Capture(30);
    const auto variants = engine->GetScene().FindObjectsOfType<game::Environnement>(true);
    ASSERT_EQ(variants.size(), 3u);
    std::vector<glm::vec4> grounds;
    int shown = 0;
    for (const game::Environnement* variant : variants) {
        const auto renderers = variant->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_GT(renderers.size(), 5u) << "ground and props";
        grounds.push_back(renderers.front()->Color());
        shown += variant->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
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
    const auto folder = std::filesystem::temp_directory_path() / "mf_desktop_run";
    std::filesystem::remove_all(folder);
    const std::string shot = (folder / "lobby.png").string();
    const std::string profile = (folder / "profile").string();
    std::vector<std::string> args = {"mergefront", "--frames",  "20",   "--screenshot",
                                     shot,         "--profile", profile};
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    const int status = app::Run(static_cast<int>(argv.size()), argv.data());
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

}  // namespace
