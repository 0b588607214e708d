/*
 * Runs the whole game twice in this process on a private copy of the assets, with a colour in the
 * palette changed between the runs, and compares the two screenshots. The fixture first checks
 * that a window can be opened and then makes the copy. Edit rewrites one JSON file of that copy,
 * and Lobby plays a few frames from it and reads the picture back. Without a display the test is
 * skipped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
#include "engine/render/gl/FrameImage.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

namespace fs = std::filesystem;

// The shipped build draws from a copy of the assets folder: what a designer's edit of the art data
// changes on screen, with no rebuild in between.
class ArtData : public testing::Test {
protected:
    void SetUp() override {
        {
            engine::DesktopSettings settings;
            settings.hidden = true;
            // Opened only to learn whether there is a display. The window and the mixer are both
            // still open when PinLoadedLibraries runs, and both are gone at the end of this scope,
            // before the game opens its own.
            auto window = engine::DesktopPlatform::Open(settings);
            if (window == nullptr) {
                GTEST_SKIP() << "no display";
            }
            auto mixer = engine::MixerAudioBackend::Open();
            test_desktop::PinLoadedLibraries();
        }
        folder = fs::temp_directory_path() / ("mf_art_data-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(MF_ASSETS_DIR, folder / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }

    void Edit(const std::string& file, void (*change)(nlohmann::json&)) {
        const fs::path path = folder / "assets" / file;
        // The temporary stream is closed once the parse is done, before the same file is opened
        // again for writing.
        nlohmann::json json = nlohmann::json::parse(std::ifstream(path));
        change(json);
        std::ofstream(path) << json.dump(2);
    }

    // The lobby of a fresh save after a few frames, drawn from the copy.
    engine::FrameImage Lobby(const std::string& name) {
        const std::string shot = (folder / (name + ".png")).string();
        // Each name gets its own profile folder, so the second run does not continue the save of
        // the first and the two pictures differ by the edit alone.
        std::vector<std::string> args = {"mergefront",
                                         "--frames",
                                         "20",
                                         "--screenshot",
                                         shot,
                                         "--profile",
                                         (folder / ("profile-" + name)).string(),
                                         "--assets",
                                         (folder / "assets").string()};
        // The pointers lead into the strings of args, which must not change or go away until Run
        // returns.
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        EXPECT_EQ(app::Run(static_cast<int>(argv.size()), argv.data()), 0);
        return engine::FrameImage::ReadPng(shot);
    }

    fs::path folder;
};

TEST_F(ArtData, AColourChangedInTheArtDataChangesTheDrawnPixels) {
    const engine::FrameImage before = Lobby("before");
    if (before.Empty()) {
        GTEST_SKIP() << "no display: the run fell back to headless";
    }
    // The top bar's plate, across the whole width, turns red.
    Edit("art/palette.json", [](nlohmann::json& json) { json["colors"]["topBar"] = {1.0, 0.0, 0.0, 1.0}; });
    const engine::FrameImage after = Lobby("after");
    // The sizes must agree first, because the box below is built from the first picture and
    // applied to both.
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    const test_desktop::PixelBox whole{0, 0, before.width, before.height};
    auto reds = [&](const engine::FrameImage& frame) {
        int count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const glm::u8vec4 pixel = frame.Pixel(x, y);
                // Red must clearly outweigh the other channels: (200, 40, 30) counts, as 200 is
                // over 3 * 40 + 30 = 150, while (100, 30, 20) does not reach its 120.
                count += pixel.r > 60 && pixel.r > 3 * std::max(pixel.g, pixel.b) + 30 ? 1 : 0;
            }
        }
        return count;
    };
    // Most of the bar, between the controls on it.
    EXPECT_GT(test_desktop::DifferingPixels(before, after, whole, 0.12f), 5000);
    // Measured against the first picture, so red that the lobby shows anyway does not count
    // towards the 5000.
    EXPECT_GT(reds(after), reds(before) + 5000);
}

}  // namespace
