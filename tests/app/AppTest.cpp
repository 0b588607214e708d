/*
 * Drives the program through its command line inside the test process, and calls the option parser
 * directly where the parsed values matter. Rejected arguments must end with status 2 and a usage
 * text, while accepted ones must land in the options. The validation tests damage a temporary copy
 * of the shipped assets and read the refusal back from the captured streams. Each capture starts
 * before the run it watches and is ended after it, which is also the step that hands over the
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

namespace {

// Puts the program name in front as argv[0] and passes pointers into the strings of args, a copy
// that stays alive and writable until Run returns. The pointers are collected after the insert,
// because inserting can move the strings and would leave earlier pointers dangling.
int RunWith(std::vector<std::string> args) {
    args.insert(args.begin(), "mergefront");
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    return app::Run(static_cast<int>(argv.size()), argv.data());
}

struct BadArguments {
    std::vector<std::string> args;
};

class CommandLineRejects : public testing::TestWithParam<BadArguments> {};

TEST_P(CommandLineRejects, WithUsageAndStatusTwo) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWith(GetParam().args), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Usage"), std::string::npos);
}

// Some rows are refused for a single value and others for the combination: --max-fps 30 is turned
// down next to --headless, while 144 without it is accepted further down. 2147483648 is one more
// than a 32-bit int holds, and 99999999999999999999 does not fit in 64 bits either.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLineRejects,
    testing::Values(BadArguments{{"--bogus"}}, BadArguments{{"--frames", "x"}},
                    BadArguments{{"--frames", "0"}}, BadArguments{{"--seed", "-3"}},
                    BadArguments{{"--fixed-step", "5"}}, BadArguments{{"--assets", "/no/such/folder"}},
                    // Values the option's type takes but the run cannot use.
                    BadArguments{{"--frames", "2147483648"}},
                    BadArguments{{"--frames", "99999999999999999999"}}, BadArguments{{"--fixed-step", "nan"}},
                    BadArguments{{"--fixed-step", "inf"}}, BadArguments{{"--seed", ""}},
                    BadArguments{{"--profile", ""}},
                    BadArguments{{"--headless", "--screenshot", "x.png", "--frames", "2"}},
                    BadArguments{{"--screenshot", "", "--frames", "2"}},
                    BadArguments{{"--autoplay", "1", "--speed", "nan"}}, BadArguments{{"--screens", ""}},
                    BadArguments{{"--max-fps", "-1"}}, BadArguments{{"--max-fps", "1001"}},
                    BadArguments{{"--max-fps", "sixty"}}, BadArguments{{"--headless", "--max-fps", "30"}},
                    BadArguments{{"--headless", "--autoplay", "1", "--bot", "cheater"}},
                    BadArguments{{"--headless", "--bot", "no-merge"}},
                    BadArguments{{"--headless", "--autoplay", "1", "--max-tries", "0"}},
                    BadArguments{{"--headless", "--autoplay", "1", "--through-level", "x"}},
                    BadArguments{{"--headless", "--autoplay", "1", "--autoplay-json", ""}}));

TEST(CommandLine, ReadsEveryOption) {
    const char* argv[] = {"mergefront", "--headless", "--frames", "12",           "--seed",
                          "7",          "--profile",  "/tmp/p",   "--fixed-step", "0.02"};
    app::Options options;
    EXPECT_FALSE(app::ParseOptions(10, argv, options).has_value());
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.profileDir, "/tmp/p");
    EXPECT_DOUBLE_EQ(options.fixedStep, 0.02);
    // No --assets is among the arguments, so the folder has to come from a default.
    EXPECT_FALSE(options.assetsDir.empty());
}

// An empty optional and 0 are different answers: without the option no cap is stored, while an
// explicit 0 is kept as 0.
TEST(CommandLine, TheFrameCapIsTheDisplaysUnlessGiven) {
    struct Case {
        std::vector<const char*> argv;
        std::optional<int> cap;
    };
    const Case cases[] = {{{"mergefront"}, std::nullopt},
                          {{"mergefront", "--max-fps", "0"}, 0},
                          {{"mergefront", "--max-fps", "144"}, 144}};
    for (const Case& c : cases) {
        app::Options options;
        EXPECT_FALSE(app::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data(), options).has_value());
        EXPECT_EQ(options.maxFramesPerSecond, c.cap) << c.argv.size();
    }
}

// 2147483647 is the top of a 32-bit int; the next number up is among the rejected arguments above.
TEST(CommandLine, TakesTheLargestFrameCountTheLoopCounts) {
    const char* argv[] = {"mergefront", "--frames", "2147483647"};
    app::Options options;
    EXPECT_FALSE(app::ParseOptions(3, argv, options).has_value());
    EXPECT_EQ(options.frames, 2147483647);
}

TEST(CommandLine, SaveFolderFollowsXdgDataHome) {
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(app::DefaultProfileDir(), "/tmp/xdg/mergefront");
    // With the variable gone the path has to be built from HOME, with .local/share in between.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(app::DefaultProfileDir(), "/home/player/.local/share/mergefront");
}

TEST(Validate, ShippedDataPasses) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWith({"--validate", "--assets", MF_ASSETS_DIR}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("levels.json"), std::string::npos);
}

TEST(Validate, BrokenCopyFailsNamingFileAndField) {
    // The process id keeps test processes running at the same time apart. A leftover folder with
    // the same id is removed first, since copying onto existing files would fail.
    const auto copy = std::filesystem::temp_directory_path() / ("mf-validate-" + std::to_string(getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(MF_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
    const auto levels = copy / "content" / "levels.json";
    std::stringstream text;
    text << std::ifstream(levels).rdbuf();
    std::string json = text.str();
    // Only the digits of the first sellNumber are replaced, so the file stays valid JSON and the
    // refusal is about the value. The search for a digit starts at the key, and end is the first
    // character after the number: a 2 followed by a comma becomes 99 with the comma still in
    // place.
    const auto at = json.find("\"sellNumber\"");
    ASSERT_NE(at, std::string::npos);
    const auto value = json.find_first_of("0123456789", at);
    const auto end = json.find_first_not_of("0123456789", value);
    json.replace(value, end - value, "99");
    // The temporary stream closes at the end of the statement, so the change is on disk before the
    // run reads it.
    std::ofstream(levels) << json;

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWith({"--validate", "--assets", copy.string()}), 2);
    // The text is not needed, but the capture has to be ended or stdout would stay redirected.
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("levels.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("sellNumber"), std::string::npos) << errors;
    EXPECT_NE(errors.find("99"), std::string::npos) << errors;
    std::filesystem::remove_all(copy);
}

// --validate and the game read the data in one pass: what one refuses, the other refuses with the same
// line, scene, layout and animation files included.
TEST(Validate, RefusesWhatTheGameRefusesWithTheSameLine) {
    namespace fs = std::filesystem;
    // breakIt receives the path of file inside the copied assets, and expected is a part of the
    // error line that must come out.
    struct Case {
        const char* label;
        std::string file;
        std::function<void(const fs::path&)> breakIt;
        std::string expected;
    };
    // Builds a function that replaces the first match of from. Both strings are captured by value
    // because the result outlives this call. A failed ASSERT_NE leaves only the inner function, so
    // the case then goes on with the file unchanged.
    const auto replaceText = [](std::string from, std::string to) {
        return [from, to](const fs::path& path) {
            std::stringstream text;
            text << std::ifstream(path).rdbuf();
            std::string json = text.str();
            const auto at = json.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            json.replace(at, from.size(), to);
            std::ofstream(path) << json;
        };
    };
    // The float case uses 1e39, which a double holds but a float, ending near 3.4e38, does not;
    // the old number moves to a new key "before" so the JSON stays valid. The last two cases put
    // "No" before the first name found, which is why the errors speak of units[0] and SoldierMelee
    // turns into NoSoldierMelee.
    const Case cases[] = {
        {"LayoutIsAFolder", "scene/ui.json",
         [](const fs::path& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "ui.json: is a directory, not a file"},
        {"SceneNumberBeyondAFloat", "scene/main.json",
         replaceText("\"fieldOfView\": ", "\"fieldOfView\": 1e39, \"before\": "),
         "main.json: /camera/fieldOfView: out of range"},
        {"BrokenAnimationFile", "anim/overrides.json", replaceText("{", "{{"),
         "overrides.json: not valid JSON"},
        {"UnknownAnimator", "content/units.json", replaceText("\"animator\": \"", "\"animator\": \"No"),
         "units.json: units[0].animator: unknown override set \"NoSoldierMelee\""},
        {"UnknownSkeleton", "content/units.json", replaceText("\"avatar\": \"", "\"avatar\": \"No"),
         "units.json: units[0].avatar: unknown skeleton \"NoHumanoid\""},
    };
    const auto root = fs::temp_directory_path() / ("mf-agree-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto copy = root / "assets";
        // Clearing the whole root drops both the assets broken by the previous case and the save
        // folder of its game run.
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(MF_ASSETS_DIR, copy, fs::copy_options::recursive);
        c.breakIt(copy / c.file);

        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunWith({"--validate", "--assets", copy.string()}), 2);
        const std::string report = testing::internal::GetCapturedStdout();
        const std::string validateErrors = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("FAIL"), std::string::npos) << report;
        EXPECT_NE(validateErrors.find(c.expected), std::string::npos) << validateErrors;

        testing::internal::CaptureStderr();
        EXPECT_EQ(RunWith({"--headless", "--frames", "1", "--assets", copy.string(), "--profile",
                           (root / "save").string()}),
                  2);
        const std::string gameErrors = testing::internal::GetCapturedStderr();
        // Only the first line is compared, behind the program's own prefix. Without a newline,
        // find returns npos and substr takes the whole text.
        const std::string firstLine = validateErrors.substr(0, validateErrors.find('\n'));
        EXPECT_NE(gameErrors.find("mergefront: " + firstLine), std::string::npos) << gameErrors;
    }
    fs::remove_all(root);
}

}  // namespace
