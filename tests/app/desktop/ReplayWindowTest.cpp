// A replay shown in the window stops at --frames N and keeps that frame as --screenshot's PNG, at the
// screen size the session had, whatever the window's own size.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/Options.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
#include "engine/render/gl/FrameImage.h"
#include "tests/support/DesktopLeakSuppressions.h"

namespace {

namespace fs = std::filesystem;

int RunMergefront(std::vector<std::string> args, std::string& out) {
    args.insert(args.begin(), "mergefront");
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    testing::internal::CaptureStdout();
    const int status = app::Run(static_cast<int>(argv.size()), argv.data());
    out = testing::internal::GetCapturedStdout();
    return status;
}

TEST(ReplayWindow, StopsAtAFrameAndKeepsItsPictureAtTheRecordedSize) {
    std::string reason;
    engine::DesktopSettings settings;
    settings.hidden = true;
    auto probe = engine::DesktopPlatform::Open(settings, &reason);
    if (probe == nullptr) {
        GTEST_SKIP() << "no window: " << reason;
    }
    // The replay opens a window and the sound device, whose libraries must stay loaded for the leak
    // check to name what they keep.
    { auto mixer = engine::MixerAudioBackend::Open(); }
    test_desktop::PinLoadedLibraries();
    probe.reset();
    const fs::path folder =
        fs::temp_directory_path() / ("mergefront-replay-window-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path replay = folder / "bot.replay.jsonl";
    app::Options options;
    options.headless = true;
    options.seed = 3;
    options.seedGiven = true;
    options.assetsDir = MF_ASSETS_DIR;
    options.autoplay = 1;
    options.recordPath = replay.string();
    ASSERT_EQ(app::RunAutoplay(options, nullptr, nullptr), 0);

    const fs::path shot = folder / "frame.png";
    std::string out;
    EXPECT_EQ(RunMergefront({"--replay", replay.string(), "--frames", "40", "--screenshot", shot.string(),
                             "--window", "300x400", "--speed", "64"},
                            out),
              0);
    EXPECT_EQ(out.rfind("state ", 0), 0u) << out;
    const engine::FrameImage image = engine::FrameImage::ReadPng(shot.string());
    // The bot's session ran headless on a 1080x1920 screen.
    EXPECT_EQ(image.width, 1080);
    EXPECT_EQ(image.height, 1920);
    // A drawn frame, not a cleared one: the top and the bottom of the battlefield differ.
    EXPECT_NE(image.Pixel(540, 10), image.Pixel(540, 1900));
    fs::remove_all(folder);
}

}  // namespace
