/*
 * Checks that hiding frames in ScriptedPlatform holds back only the presenting. A counting backend
 * is wrapped, one frame is shown and three more run hidden; the backend's counters then tell which
 * calls got through.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/platform/ScriptedPlatform.h"

namespace {

// A backend that only counts what it is asked to do.
class CountingPlatform final : public engine::IPlatform {
public:
    glm::ivec2 ScreenSize() const override { return {540, 960}; }
    // Differs from the 1/60 step given to the wrapper, so the delta check fails if this value
    // comes through.
    float NextFrameDelta() override { return 1.0f; }
    engine::PlatformEvents Poll(engine::Input&) override {
        ++polls;
        return {};
    }
    void Present() override { ++presents; }
    bool ShouldQuit() const override { return false; }

    int polls = 0;
    int presents = 0;
};

TEST(ScriptedPlatformTest, AFrameThatIsNotShownNeverReachesTheWrappedPresentButStillPollsAndSteps) {
    CountingPlatform window;
    engine::ScriptedPlatform platform(window, 1.0f / 60.0f, std::nullopt);
    engine::Input input;

    platform.Poll(input);
    platform.Present();
    EXPECT_EQ(window.presents, 1);

    platform.SetShowing(false);
    for (int frame = 0; frame < 3; ++frame) {
        platform.Poll(input);
        EXPECT_FLOAT_EQ(platform.NextFrameDelta(), 1.0f / 60.0f);
        platform.Present();
    }
    EXPECT_EQ(window.presents, 1);
    // One poll from the shown frame and three from the hidden ones.
    EXPECT_EQ(window.polls, 4);
}

}  // namespace
