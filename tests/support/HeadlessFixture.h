#pragma once
// EngineFixture plus the headless platform and a runner: frames at the platform's fixed step, a
// scripted pointer that goes through the platform. Programs using it link engine_platform.

#include "engine/math/Math.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "tests/support/EngineFixture.h"

namespace test_support {

class HeadlessFixture : public EngineFixture {
protected:
    void RunFrames(int frames = 1) { runner.RunFrames(frames); }
    // Frames until `seconds` have gone by at the platform's step.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / platform.FrameStep() + 0.5f)); }
    // Press at the point, one frame, release, one frame, through the platform.
    void Tap(glm::vec2 position) override {
        platform.Press(position);
        runner.RunFrame();
        platform.Release();
        runner.RunFrame();
    }

    engine::HeadlessPlatform platform;
    engine::Runner runner{engine, platform};
};

}  // namespace test_support
