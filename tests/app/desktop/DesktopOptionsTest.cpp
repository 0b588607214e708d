/*
 * Runs the desktop command line parser over a table of argument lists and checks which it accepts
 * and what window size results. An accepted list returns no exit code and fills the options; a
 * refused one returns 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Width and height are compared for accepted rows alone; refused rows carry zeros as filler.
struct WindowCase {
    std::vector<std::string> args;
    bool accepted;
    int width;
    int height;
};

class DesktopOptions : public testing::TestWithParam<WindowCase> {};

TEST_P(DesktopOptions, WindowAndScreenshotOptions) {
    std::vector<std::string> args = GetParam().args;
    // A real argv starts with the program's name, so one is put in front. The pointers collected
    // next point into these strings, so args must not change after this.
    args.insert(args.begin(), "mergefront");
    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    app::Options options;
    // Swallows what the parser prints about refused arguments, keeping the test log readable.
    testing::internal::CaptureStderr();
    const auto exit = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
    testing::internal::GetCapturedStderr();
    if (!GetParam().accepted) {
        EXPECT_EQ(exit, 2);
        return;
    }
    ASSERT_FALSE(exit.has_value());
    EXPECT_EQ(options.windowWidth, GetParam().width);
    EXPECT_EQ(options.windowHeight, GetParam().height);
}

// Rows without --window expect the default 540x960. Among the sizes, a capital X separates as well
// as a small one, while a missing height, a third number, a tiny window or a minus sign is
// refused. Other rows pair options: --speed needs --autoplay or --replay beside it.
INSTANTIATE_TEST_SUITE_P(
    App, DesktopOptions,
    testing::Values(WindowCase{{}, true, 540, 960}, WindowCase{{"--window", "720x1280"}, true, 720, 1280},
                    WindowCase{{"--window", "1080X1920"}, true, 1080, 1920},
                    WindowCase{{"--window", "540"}, false, 0, 0},
                    WindowCase{{"--window", "540x960x2"}, false, 0, 0},
                    WindowCase{{"--window", "10x10"}, false, 0, 0},
                    WindowCase{{"--window", "-540x960"}, false, 0, 0},
                    WindowCase{{"--frames", "3", "--screenshot", "shot.png"}, true, 540, 960},
                    // A screenshot is of the last of a counted run of frames.
                    WindowCase{{"--screenshot", "shot.png"}, false, 0, 0},
                    // The watched bot's pace, and the gallery's window shape.
                    WindowCase{{"--autoplay", "3", "--speed", "4"}, true, 540, 960},
                    WindowCase{{"--speed", "4"}, false, 0, 0},
                    WindowCase{{"--replay", "/dev/null", "--speed", "4"}, true, 540, 960},
                    WindowCase{{"--autoplay", "3", "--speed", "0"}, false, 0, 0},
                    WindowCase{{"--autoplay", "3", "--speed", "fast"}, false, 0, 0},
                    WindowCase{{"--screens", "shots", "--window", "960x540"}, true, 960, 540},
                    WindowCase{{"--screens", "shots", "--autoplay", "3"}, false, 0, 0}));

}  // namespace
