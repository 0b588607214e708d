#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/IFrameSystem.h"
#include "engine/core/Input.h"

namespace test_core {
namespace {

// Sixty frames a second of real time; in each, what the frame's screen says before the render phase
// asks whether the frame is drawn.
class DrawPacingTest : public testing::Test, private engine::IFrameSystem {
protected:
    static constexpr float Step = 1.0f / 60.0f;

    void SetUp() override { engine.AddSystem(engine::FramePhase::Render, this); }
    void TearDown() override { engine.RemoveSystem(this); }

    // Frames at rest (the screen allows the idle rate), or with whatever `frame(i)` adds; which drew.
    template <class F>
    std::vector<bool> Run(int frames, F&& frame) {
        std::vector<bool> drawn;
        for (int i = 0; i < frames; ++i) {
            _before = [&frame, i, this] {
                engine::DrawPacing::Of(engine).AllowIdleRate();
                frame(i);
            };
            engine.Step(Step);
            drawn.push_back(_drawn);
        }
        return drawn;
    }
    static int Count(const std::vector<bool>& drawn) {
        int count = 0;
        for (bool frame : drawn) {
            count += frame ? 1 : 0;
        }
        return count;
    }

    engine::Engine engine;

private:
    void Tick(engine::FramePhase /*phase*/, engine::Engine& running) override {
        _before();
        _drawn = engine::DrawPacing::Of(running).DrawThisFrame();
        EXPECT_EQ(engine::DrawPacing::Of(running).SkippedThisFrame(), !_drawn);
    }

    std::function<void()> _before;
    bool _drawn = false;
};

TEST_F(DrawPacingTest, AScreenAtRestIsDrawnAtTheIdleRateAndOthersEveryFrame) {
    const std::vector<bool> atRest = Run(180, [](int) {});
    const std::vector<bool> lastSecond(atRest.begin() + 120, atRest.end());
    // Frames fall on the rate's beat to within a frame.
    EXPECT_LE(Count(lastSecond), static_cast<int>(engine::DrawPacing::IdleRate));
    EXPECT_GE(Count(lastSecond), static_cast<int>(engine::DrawPacing::IdleRate) - 1);

    // A screen that does not allow the idle rate, or something that moves, is drawn every frame.
    engine::DrawPacing pacing(engine);
    bool allDrawn = true;
    for (int i = 0; i < 30; ++i) {
        engine.Step(Step);
        allDrawn = allDrawn && pacing.DrawThisFrame();
    }
    EXPECT_TRUE(allDrawn);
    const std::vector<bool> moving = Run(30, [this](int) { engine::DrawPacing::Of(engine).HoldFullRate(); });
    EXPECT_EQ(Count(moving), 30);
}

TEST_F(DrawPacingTest, MotionIsDrawnInTheFrameItStartsAndATouchOrALoadHoldsTheFullRateASecond) {
    Run(120, [](int) {});
    const std::vector<bool> wheel = Run(60, [this](int i) {
        if (i == 17) {
            engine::DrawPacing::Of(engine).HoldFullRate();
        }
    });
    EXPECT_TRUE(wheel[17]);
    EXPECT_LE(Count(wheel), static_cast<int>(engine::DrawPacing::IdleRate) + 1);

    const std::vector<bool> touched = Run(120, [this](int i) {
        if (i == 5) {
            engine.GetInput().SetFrameState({10.0f, 10.0f}, true, true, false);
        } else if (i == 6) {
            engine.GetInput().SetFrameState({10.0f, 10.0f}, false, false, true);
        } else if (i == 7) {
            engine.GetInput().SetFrameState({10.0f, 10.0f}, false, false, false);
        }
    });
    // From the touch on, every frame for a second; then the idle rate again.
    const int held = static_cast<int>(engine::DrawPacing::TouchHold * 60.0);
    EXPECT_EQ(Count(std::vector<bool>(touched.begin() + 5, touched.begin() + 5 + held)), held);
    EXPECT_LT(Count(std::vector<bool>(touched.begin() + 5 + held + 2, touched.end())), 10);

    // A new scene shows in full from its first frame.
    engine.GetSceneManager().RegisterScene("Next", [](engine::Scene&) {});
    engine.GetSceneManager().LoadScene("Next");
    const std::vector<bool> loaded = Run(120, [](int) {});
    EXPECT_EQ(Count(std::vector<bool>(loaded.begin(), loaded.begin() + held)), held);
    EXPECT_LT(Count(std::vector<bool>(loaded.begin() + held + 2, loaded.end())), 10);
}

}  // namespace
}  // namespace test_core
