/*
 * Drives a real engine through a headless platform and checks what the game sees of it. Input,
 * pause and quit requests are queued on the platform between frames; running frames then carries
 * them into the engine. The probe component records the pointer once per update, so its vector
 * serves both as an input log and as a frame counter. The order of calls matters, since a press
 * made after a frame shows up only in the next one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/support/HeadlessFixture.h"

namespace test_platform {
namespace {

// Records what the game saw of the pointer in each frame's update.
struct PointerProbe : engine::Component {
    struct Seen {
        bool down, wentDown, wentUp;
        glm::vec2 position;
    };
    std::vector<Seen> frames;
    void OnUpdate() override {
        const auto& input = GetEngine().GetInput();
        frames.push_back({input.IsDown(), input.WentDown(), input.WentUp(), input.Position()});
    }
};

class HeadlessPlatformTest : public test_support::HeadlessFixture {
protected:
    // Initialised after the base fixture is built, so the probe is in the scene before the first
    // frame and index 0 is that frame.
    PointerProbe* probe = GetScene().CreateGameObject("probe")->AddComponent<PointerProbe>();
};

TEST_F(HeadlessPlatformTest, WentDownAndWentUpHoldForExactlyOneFrame) {
    platform.Press({100, 200});
    RunFrames(3);
    // Three frames have run, so the release is first seen at index 3, where wentUp is set and down
    // is already false.
    platform.Release();
    RunFrames(2);
    ASSERT_EQ(probe->frames.size(), 5u);
    const bool expected[5][3] = {{true, true, false},
                                 {true, false, false},
                                 {true, false, false},
                                 {false, false, true},
                                 {false, false, false}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe->frames[i].down, expected[i][0]);
        EXPECT_EQ(probe->frames[i].wentDown, expected[i][1]);
        EXPECT_EQ(probe->frames[i].wentUp, expected[i][2]);
    }
    EXPECT_EQ(probe->frames[0].position, glm::vec2(100, 200));
}

// A tap quicker than a frame is not lost.
TEST_F(HeadlessPlatformTest, PressAndReleaseBetweenTwoFramesShowBoth) {
    platform.Press({5, 5});
    platform.Release();
    RunFrames(2);
    ASSERT_EQ(probe->frames.size(), 2u);
    EXPECT_TRUE(probe->frames[0].wentDown);
    EXPECT_TRUE(probe->frames[0].wentUp);
    EXPECT_FALSE(probe->frames[0].down);
    EXPECT_FALSE(probe->frames[1].wentDown || probe->frames[1].wentUp);
}

TEST_F(HeadlessPlatformTest, FramesUseTheFixedStepAndTheScreenSize) {
    EXPECT_EQ(engine.ScreenSize(), glm::ivec2(1080, 1920));
    platform.SetScreenSize({540, 960});
    platform.SetFrameStep(0.05f);
    RunFrames(4);
    EXPECT_EQ(engine.ScreenSize(), glm::ivec2(540, 960));
    // Four steps of 0.05 s make 0.2 s of game time, whatever the real clock did.
    EXPECT_NEAR(engine.GetTime().GameTime(), 0.2f, 1e-6f);
    EXPECT_EQ(platform.PresentCount(), 4);
}

TEST_F(HeadlessPlatformTest, PauseQuitAndRunUntilReachTheEngine) {
    std::vector<bool> pauses;
    int quits = 0;
    // Both subscriptions are declared after the locals their lambdas capture by reference, so they
    // are destroyed first.
    engine::Subscription paused = engine.ApplicationPaused().Subscribe([&](bool p) { pauses.push_back(p); });
    engine::Subscription quitting = engine.ApplicationQuitting().Subscribe([&] { ++quits; });
    platform.Pause();
    RunFrames(1);
    EXPECT_TRUE(engine.IsPaused());
    platform.Resume();
    RunFrames(1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    // Stops once the probe has five updates; the condition that never holds then uses up its
    // limit, giving 5 + 3 = 8.
    EXPECT_TRUE(runner.RunUntil([&] { return probe->frames.size() == 5; }, 10));
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 3));
    EXPECT_EQ(probe->frames.size(), 8u);

    platform.RequestQuit();
    EXPECT_EQ(runner.RunFrames(5), 0);
    runner.Run();
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace test_platform
