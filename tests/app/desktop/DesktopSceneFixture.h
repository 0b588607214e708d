#pragma once
// The game's scene "Main" built as the desktop run builds it, on a fresh profile, in a hidden 540x960
// window under the real GL backend; frames are captured and compared pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopArt.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Runner.h"
#include "engine/platform/ScriptedPlatform.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/gl/FrameImage.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentLoader.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainSceneLayout.h"
#include "tests/support/DesktopLeakSuppressions.h"

namespace test_desktop {

inline bool Near(glm::u8vec4 pixel, glm::vec4 color, float tolerance) {
    return glm::all(
        glm::lessThan(glm::abs(glm::vec3(pixel) / 255.0f - glm::vec3(color)), glm::vec3(tolerance)));
}

// How many distinct colours a frame has, counted coarsely: a blank frame has one or two.
inline int ColourCount(const engine::FrameImage& frame) {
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

// A box of frame pixels, rows counted from the top: [left, right) x [top, bottom).
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static PixelBox Around(glm::ivec2 center, int radius) {
        return {center.x - radius, center.y - radius, center.x + radius + 1, center.y + radius + 1};
    }
    // A canvas element's rect on screen (screen rows count from the bottom).
    static PixelBox Of(const engine::RectTransform& rect, int frameHeight) {
        const engine::UIRect r = rect.ScreenRect();
        return {static_cast<int>(r.x), frameHeight - static_cast<int>(r.y + r.height),
                static_cast<int>(r.x + r.width), frameHeight - static_cast<int>(r.y)};
    }
    PixelBox ClippedTo(const engine::FrameImage& frame) const {
        return {std::max(0, left), std::max(0, top), std::min(frame.width, right),
                std::min(frame.height, bottom)};
    }
    int Area() const { return std::max(0, right - left) * std::max(0, bottom - top); }
};

// Pixels of the box whose colour differs between two frames by more than `tolerance` in a channel.
inline int DifferingPixels(const engine::FrameImage& a, const engine::FrameImage& b, PixelBox box,
                           float tolerance = 0.06f) {
    box = box.ClippedTo(a);
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            count +=
                Near(a.Pixel(x, y), glm::vec4(glm::vec3(b.Pixel(x, y)) / 255.0f, 1.0f), tolerance) ? 0 : 1;
        }
    }
    return count;
}

// Pixels of the box whose colour is near `color`.
inline int PixelsNear(const engine::FrameImage& frame, PixelBox box, glm::vec4 color, float tolerance) {
    box = box.ClippedTo(frame);
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            count += Near(frame.Pixel(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

inline float MeanBrightness(const engine::FrameImage& frame, PixelBox box) {
    box = box.ClippedTo(frame);
    double sum = 0.0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const glm::u8vec4 pixel = frame.Pixel(x, y);
            sum += (0.3 * pixel.r + 0.59 * pixel.g + 0.11 * pixel.b) / 255.0;
        }
    }
    return box.Area() > 0 ? static_cast<float>(sum / box.Area()) : 0.0f;
}

class DesktopSceneFixture : public testing::Test {
protected:
    void SetUp() override {
        engine::DesktopSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.windowSize = windowSize;
        std::string reason;
        platform = engine::DesktopPlatform::Open(settings, &reason);
        if (platform == nullptr) {
            GTEST_SKIP() << "no window: " << reason;
        }
        PinLoadedLibraries();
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
        stepped = std::make_unique<engine::ScriptedPlatform>(*platform, FrameStep, std::nullopt);
        runner = std::make_unique<engine::Runner>(*engine, *stepped);
        app::RenderUnitPortraits(*renderer, *content, engine::RenderAssets::Of(*engine));
        game::GameScenes::Register(*engine, *content, *layout);
    }
    void TearDown() override {
        runner.reset();
        stepped.reset();
        renderer.reset();
        engine.reset();
        platform.reset();
        game::User::SetStore(nullptr);
    }

    // Every frame moves the game by a sixtieth of a second, however long the machine took to draw it,
    // so what a test sees after N frames does not depend on the machine's speed or load.
    static constexpr float FrameStep = 1.0f / 60.0f;

    // Runs `frames` frames and keeps the last one.
    engine::FrameImage Capture(int frames) {
        runner->RunFrames(frames - 1);
        renderer->RequestCapture();
        runner->RunFrame();
        auto frame = renderer->TakeCapture();
        return frame.has_value() ? *frame : engine::FrameImage{};
    }
    // With game time stopped nothing moves between two captures, so what one object adds to the
    // picture is the difference between a frame with it and one without.
    void FreezeGameTime() { engine->GetTime().SetTimeScale(0.0f); }

    // The frame pixel (rows from the top) the main camera shows a world point at; none behind it.
    std::optional<glm::ivec2> PixelOf(glm::vec3 world) const {
        const engine::Camera* camera = engine::Camera::Main(engine->GetScene());
        if (camera == nullptr) {
            return std::nullopt;
        }
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.0f) {
            return std::nullopt;
        }
        const glm::ivec2 size = platform->ScreenSize();
        return glm::ivec2(static_cast<int>(screen.x), size.y - 1 - static_cast<int>(screen.y));
    }

    // The scene's first component of that type, shown or not.
    template <class T>
    T* One() const {
        const std::vector<T*> found = engine->GetScene().template FindObjectsOfType<T>(true);
        return found.empty() ? nullptr : found.front();
    }
    // The frame pixels of a named canvas element.
    PixelBox BoxOf(const char* name, int frameHeight) const {
        const engine::GameObject* object = engine->GetScene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? PixelBox::Of(*object->GetComponent<engine::RectTransform>(), frameHeight)
                                 : PixelBox{};
    }

    // Keeps the frame for a person to look at when MF_SCREENSHOT_DIR names a folder.
    static void Keep(const engine::FrameImage& frame, const std::string& name) {
        if (const char* folder = std::getenv("MF_SCREENSHOT_DIR"); folder != nullptr) {
            frame.WritePng(std::string(folder) + "/" + name);
        }
    }

    // The window's shape; a fixture for other shapes sets it before SetUp.
    glm::ivec2 windowSize{540, 960};
    engine::MemoryPreferenceStore store;
    std::unique_ptr<const game::GameContent> content;
    std::unique_ptr<game::MainSceneLayout> layout;
    std::unique_ptr<engine::DesktopPlatform> platform;
    // The window as the game sees it: frames of FrameStep, and a pointer these tests leave at rest.
    std::unique_ptr<engine::ScriptedPlatform> stepped;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::Runner> runner;
};

}  // namespace test_desktop
