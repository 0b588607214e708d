/*
 * Runs the whole program in this process through app::Run, with its --screens and --portraits
 * options, and judges each run by its exit status, its printed lines and the PNG files it leaves.
 * Every test works in a temporary folder that the fixture names in SetUp and removes in TearDown.
 * Two tests run on the shipped assets and look into the pictures. The other two edit a copy of the
 * assets so that one picture cannot be made, then expect status 2, that picture's name on stderr
 * and signs that the rest was still produced.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Gallery.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
#include "engine/render/gl/FrameImage.h"
#include "game/content/ContentLoader.h"
#include "game/content/Unit.h"
#include "game/content/UnitsData.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

// `mergefront --screens` into a folder of the test's own.
class Gallery : public testing::Test {
protected:
    void SetUp() override {
        {
            // Load (and pin for the leak report) the libraries the run opens and closes again.
            engine::DesktopSettings settings;
            settings.hidden = true;
            // This window also tells whether there is a display at all. It closes at the end of
            // the block, before the run under test opens its own.
            auto window = engine::DesktopPlatform::Open(settings);
            if (window == nullptr) {
                // The skip returns from SetUp at once, so the folder is not set, and gtest passes
                // over the test's body.
                GTEST_SKIP() << "no display";
            }
            auto mixer = engine::MixerAudioBackend::Open();
            // Has to come while the window and the mixer are still in scope, as their libraries
            // may be unloaded once they close.
            test_desktop::PinLoadedLibraries();
        }
        // The process id keeps parallel runs of the suite apart, and the test's name keeps the
        // tests of one process apart.
        folder = std::filesystem::temp_directory_path() /
                 ("mergefront-gallery-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The exit status; the printed lines go to `out`.
    int Screens(const std::vector<std::string>& extra, std::string& out, std::string& errors) {
        return Mergefront("--screens", (folder / "shots").string(), extra, out, errors);
    }
    int Mergefront(const std::string& option, const std::string& dir, const std::vector<std::string>& extra,
                   std::string& out, std::string& errors) {
        std::vector<std::string> args = {"mergefront", option, dir};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must be complete before this loop: a
        // later insertion could move the strings and leave argv dangling.
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        // gtest holds one capture per stream at a time. Both are ended below whatever the status,
        // so a test can call this again, as the two window shapes do.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = app::Run(static_cast<int>(argv.size()), argv.data());
        errors = testing::internal::GetCapturedStderr();
        out = testing::internal::GetCapturedStdout();
        return status;
    }

    std::filesystem::path folder;
};

// A picture with real content: many colours, and no colour covering all of it but a sliver (the
// house ad is one colour behind its title, countdown and close button).
void ExpectRealContent(const engine::FrameImage& frame, const std::string& name) {
    EXPECT_GT(test_desktop::ColourCount(frame), 12) << name << " looks blank";
    std::map<int, int> counts;
    int most = 0;
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
        // Keeps the top four bits of each channel, so slight shading counts as one colour: (255,
        // 128, 16) gives 15, 8 and 1, and the key 3969. Alpha is left out.
        const int key = (frame.rgba[i] >> 4) << 8 | (frame.rgba[i + 1] >> 4) << 4 | (frame.rgba[i + 2] >> 4);
        most = std::max(most, ++counts[key]);
    }
    const int pixels = frame.width * frame.height;
    // At 540x960 there are 518400 pixels and the sliver is 1036, so the commonest colour must
    // cover fewer than 517364.
    EXPECT_LT(most, pixels - pixels / 500) << name << " is nearly one colour";
}

TEST_F(Gallery, WritesEveryScreenWithRealContentInBothWindowShapes) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::string out;
        std::string errors;
        ASSERT_EQ(Screens({"--window", std::to_string(width) + "x" + std::to_string(height)}, out, errors), 0)
            << errors;
        for (std::string_view name : app::GalleryScreens) {
            const std::string file = (folder / "shots" / (std::string(name) + ".png")).string();
            EXPECT_NE(out.find("screen " + std::string(name) + ": " + file + "\n"), std::string::npos) << out;
            const engine::FrameImage frame = engine::FrameImage::ReadPng(file);
            ASSERT_EQ(frame.width, width) << name;
            ASSERT_EQ(frame.height, height) << name;
            ExpectRealContent(frame, std::string(name));
        }
        // Cleared between the shapes, so the second run cannot be credited with files the first
        // one wrote.
        std::filesystem::remove_all(folder / "shots");
    }
}

TEST_F(Gallery, AScreenTheGameNeverShowsIsNamedAndTheRunExitsTwo) {
    // Content in which no level drops a free unit: its pop-up never comes.
    const std::filesystem::path assets = folder / "assets";
    // SetUp only removes the folder, so it must be made before the assets can be copied below it.
    std::filesystem::create_directories(folder);
    std::filesystem::copy(MF_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path levels = assets / "content" / "levels.json";
    std::string text;
    {
        std::ifstream in(levels);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The search goes on from the place just changed. It cannot find the same spot twice, because
    // the new text says false, and 16 is the length of the text being replaced.
    for (std::size_t at = text.find("\"dropFree\": true"); at != std::string::npos;
         at = text.find("\"dropFree\": true", at)) {
        text.replace(at, 16, "\"dropFree\": false");
    }
    // The temporary stream is flushed and closed at the end of this statement, so the run below
    // reads the complete file.
    std::ofstream(levels) << text;

    std::string out;
    std::string errors;
    EXPECT_EQ(Screens({"--assets", assets.string()}, out, errors), 2);
    EXPECT_NE(errors.find("mergefront: screens: cannot reach free-unit"), std::string::npos) << errors;
    // The newline ends the name, so this speaks of the lobby screen alone and not of longer names
    // such as lobby-snow.
    EXPECT_EQ(errors.find("cannot reach lobby\n"), std::string::npos) << errors;
    EXPECT_NE(out.find("screen lobby-snow: "), std::string::npos) << out;
}

// The collection's picture of every unit kind, each on a clear square with the kind in the middle.
TEST_F(Gallery, PortraitsDrawEveryUnitKindOnAClearSquare) {
    // The unit list is loaded here independently of the run, so a kind the run leaves out is
    // noticed.
    auto loaded = game::LoadContent(MF_ASSETS_DIR);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    std::string out;
    std::string errors;
    ASSERT_EQ(Mergefront("--portraits", (folder / "portraits").string(), {}, out, errors), 0) << errors;
    for (const game::Unit* unit : loaded.content->Units().units) {
        SCOPED_TRACE(unit->name);
        const std::string file = (folder / "portraits" / (unit->name + ".png")).string();
        EXPECT_NE(out.find("portrait " + unit->name + ": " + file + "\n"), std::string::npos) << out;
        const engine::FrameImage picture = engine::FrameImage::ReadPng(file);
        ASSERT_EQ(picture.width, 256);
        ASSERT_EQ(picture.height, 256);
        EXPECT_EQ(picture.Pixel(0, 0).a, 0) << "no clear background";
        EXPECT_EQ(picture.Pixel(255, 255).a, 0) << "no clear background";
        int drawn = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Only nearly opaque pixels count, so soft edges and faint shadows do not help a
                // kind past the limit of 65536 / 25 = 2621 pixels.
                drawn += picture.Pixel(x, y).a > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 256 * 256 / 25) << "the kind hardly shows";
        // One visible pixel among three heights of the middle column is enough, so a gap in the
        // model at the exact centre does no harm.
        EXPECT_GT(picture.Pixel(128, 128).a + picture.Pixel(128, 150).a + picture.Pixel(128, 100).a, 0)
            << "nothing in the middle";
    }
}

TEST_F(Gallery, AKindWithoutAPictureIsNamedAndTheRunExitsTwo) {
    // A model whose every part belongs to its wreck: nothing is left to draw of the intact kind.
    const std::filesystem::path assets = folder / "assets";
    std::filesystem::create_directories(folder);
    std::filesystem::copy(MF_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path model = assets / "models" / "RHINO.json";
    std::string text;
    {
        std::ifstream in(model);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // One pass for each group name. The replacement is none of the three names, so each search
    // runs out.
    for (const char* group : {"\"group\": \"live\"", "\"group\": \"body\"", "\"group\": \"battle\""}) {
        for (std::size_t at = text.find(group); at != std::string::npos; at = text.find(group, at)) {
            text.replace(at, std::string(group).size(), "\"group\": \"wreck\"");
        }
    }
    std::ofstream(model) << text;

    std::string out;
    std::string errors;
    EXPECT_EQ(Mergefront("--portraits", (folder / "portraits").string(), {"--assets", assets.string()}, out,
                         errors),
              2);
    EXPECT_NE(errors.find("mergefront: portraits: cannot draw RHINO\n"), std::string::npos) << errors;
    // A kind that could not be drawn must leave no file behind, not even an empty picture.
    EXPECT_FALSE(std::filesystem::exists(folder / "portraits" / "RHINO.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "portraits" / "BADGER.png"))
        << "the others are still written";
}

}  // namespace
