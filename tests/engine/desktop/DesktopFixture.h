/*
 * Owns the platform, engine, renderer and runner of a single test. The renderer and runner are
 * built on references to the engine and platform, so those are created first and released last.
 * Tests hand events to the platform or objects to the scene, then step the runner to see the
 * effect.
 */
#pragma once
// A hidden 540x960 window with its GL context, an engine and a renderer; skips the test without a display.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Runner.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/support/DesktopLeakSuppressions.h"

namespace test_desktop {

class DesktopFixture : public testing::Test {
protected:
    void SetUp() override {
        engine::DesktopSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        std::string reason;
        platform = engine::DesktopPlatform::Open(settings, &reason);
        // The skip returns from this SetUp alone and leaves the other three pointers null, so a
        // derived SetUp has to check IsSkipped before it uses them.
        if (platform == nullptr) {
            GTEST_SKIP() << "no window: " << reason;
        }
        PinLoadedLibraries();
        engine::EngineSettings engineSettings;
        engineSettings.screenSize = platform->ScreenSize();
        engine = std::make_unique<engine::Engine>(engineSettings);
        renderer = std::make_unique<engine::GlRenderer>(*engine);
        runner = std::make_unique<engine::Runner>(*engine, *platform);
    }
    void TearDown() override {
        runner.reset();
        renderer.reset();
        engine.reset();
        platform.reset();
    }

    // The request must precede RunFrame, which draws the frame to be captured. With no capture the
    // result is a default FrameImage.
    engine::FrameImage CaptureFrame() {
        renderer->RequestCapture();
        runner->RunFrame();
        auto frame = renderer->TakeCapture();
        return frame.has_value() ? *frame : engine::FrameImage{};
    }

    std::unique_ptr<engine::DesktopPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::Runner> runner;
};

}  // namespace test_desktop
