/*
 * Runs the program in process through app::Run, and its option parser alone through
 * app::ParseOptions, checking exit statuses, parsed fields and printed messages. The tests of
 * broken data copy the shipped assets to a temporary folder, damage one file there and expect
 * status 2. Most of them are rows of a table that ExpectRefused works through, with edits built by
 * ReplaceText or SetEvery. The searched texts and the indices in the expected messages follow the
 * shipped JSON, so a change to that data can call for a change here. A captured stream must be
 * fetched before it is captured again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

namespace {

int RunWith(std::vector<std::string> args) {
    // The program name goes in before the pointers are taken: inserting later could move the
    // strings and leave argv pointing at their old places.
    args.insert(args.begin(), "mergefront");
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    return app::Run(static_cast<int>(argv.size()), argv.data());
}

// One command line to be refused, without the program name, which RunWith adds.
struct BadArguments {
    std::vector<std::string> args;
};

class CommandLineRejects : public testing::TestWithParam<BadArguments> {};

// Refused data also ends with status 2, so the usage text is what shows that the command line
// itself was turned down.
TEST_P(CommandLineRejects, WithUsageAndStatusTwo) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWith(GetParam().args), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Usage"), std::string::npos);
}

// Some rows fail on one value, others on a combination. The frame count 2147483648 is one more
// than the largest accepted below. A cap of 30 stands beside --headless, and the bot no-merge is
// given without --autoplay.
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

// ParseOptions returns an empty optional when the line is accepted, hence EXPECT_FALSE. The count
// 10 is the program name, one flag and four options with a value each; it must be changed along
// with the array.
TEST(CommandLine, ReadsEveryOption) {
    const char* argv[] = {"mergefront", "--headless", "--frames", "12",           "--seed",
                          "7",          "--profile",  "/tmp/p",   "--fixed-step", "0.02"};
    app::Options options;
    EXPECT_FALSE(app::ParseOptions(10, argv, options).has_value());
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.seed, 7u);
    // Kept apart from the value, so a seed that was asked for can be told from one that was not.
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.profileDir, "/tmp/p");
    EXPECT_DOUBLE_EQ(options.fixedStep, 0.02);
    // No assets folder is given above, so this checks that the options still end up with one.
    EXPECT_FALSE(options.assetsDir.empty());
}

TEST(CommandLine, TheFrameCapIsTheDisplaysUnlessGiven) {
    struct Case {
        std::vector<const char*> argv;
        std::optional<int> cap;
    };
    // No option and an explicit 0 must stay distinct: the first leaves the cap empty, the second
    // stores 0.
    const Case cases[] = {{{"mergefront"}, std::nullopt},
                          {{"mergefront", "--max-fps", "0"}, 0},
                          {{"mergefront", "--max-fps", "144"}, 144}};
    for (const Case& c : cases) {
        app::Options options;
        EXPECT_FALSE(app::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data(), options).has_value());
        // The printed size tells the row without the option (1) from the rows with it (3).
        EXPECT_EQ(options.maxFramesPerSecond, c.cap) << c.argv.size();
    }
}

// 2147483647 is the largest 32-bit signed integer. Together with the refused 2147483648 in the
// table above it pins the limit from both sides.
TEST(CommandLine, TakesTheLargestFrameCountTheLoopCounts) {
    const char* argv[] = {"mergefront", "--frames", "2147483647"};
    app::Options options;
    EXPECT_FALSE(app::ParseOptions(3, argv, options).has_value());
    EXPECT_EQ(options.frames, 2147483647);
}

TEST(CommandLine, SaveFolderFollowsXdgDataHome) {
    // The final 1 overwrites a value the environment may already hold, so the result does not
    // depend on the machine.
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(app::DefaultProfileDir(), "/tmp/xdg/mergefront");
    // Must go before the second check, since the folder under HOME is expected only when
    // XDG_DATA_HOME is not set.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(app::DefaultProfileDir(), "/home/player/.local/share/mergefront");
}

TEST(Validate, ShippedDataPasses) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWith({"--validate", "--assets", MF_ASSETS_DIR}), 0);
    // Status 0 alone would not show that the data was looked at; the report must also name one of
    // its files.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("levels.json"), std::string::npos);
}

TEST(Validate, BrokenCopyFailsNamingFileAndField) {
    // The process id keeps test processes running at the same time out of each other's folders,
    // and the removal below clears what an earlier process with the same id may have left.
    const auto copy = std::filesystem::temp_directory_path() / ("mf-validate-" + std::to_string(getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(MF_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
    const auto levels = copy / "content" / "levels.json";
    std::stringstream text;
    text << std::ifstream(levels).rdbuf();
    std::string json = text.str();
    // The number is changed as text: find the first key, then the first digit after it, then the
    // first character that is no digit. So `"sellNumber": 12,` becomes `"sellNumber": 99,` and the
    // file stays valid JSON, leaving the value as the only fault.
    const auto at = json.find("\"sellNumber\"");
    ASSERT_NE(at, std::string::npos);
    const auto value = json.find_first_of("0123456789", at);
    const auto end = json.find_first_not_of("0123456789", value);
    json.replace(value, end - value, "99");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the program reads it.
    std::ofstream(levels) << json;

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWith({"--validate", "--assets", copy.string()}), 2);
    // The report is not checked, but fetching it ends the capture, which would otherwise stay open
    // for the next test that captures stdout.
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("levels.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("sellNumber"), std::string::npos) << errors;
    EXPECT_NE(errors.find("99"), std::string::npos) << errors;
    std::filesystem::remove_all(copy);
}

namespace fs = std::filesystem;

// A copy of the shipped data with one fault, which --validate and the game both refuse.
struct Fault {
    // Shown by SCOPED_TRACE with each failure, to tell which row of the table it came from.
    const char* label;
    // Relative to the assets folder; breakIt receives the full path inside the copy.
    std::string file;
    std::function<void(const fs::path&)> breakIt;
    // A part of the error text, not the whole line: some rows begin after the index of an entry or
    // stop before the end of the message.
    std::string expected;
};

// Replaces the first `from` in the file with `to`.
std::function<void(const fs::path&)> ReplaceText(std::string from, std::string to) {
    // Captured by value because the function is stored in a Fault and runs after ReplaceText has
    // returned; references to the parameters would dangle by then.
    return [from, to](const fs::path& path) {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        std::string json = text.str();
        const auto at = json.find(from);
        // A text that is not found must fail here, or the copy would stay intact and the row would
        // test nothing. The assertion leaves only this function, so ExpectRefused still goes on to
        // run the program on the unchanged copy.
        ASSERT_NE(at, std::string::npos) << from;
        json.replace(at, from.size(), to);
        std::ofstream(path) << json;
    };
}

// Sets every number under `key` in the file to `value`.
std::function<void(const fs::path&)> SetEvery(const std::string& key, const std::string& value) {
    return [key, value](const fs::path& path) {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        // The pattern wants exactly one space after the colon and takes signs, decimals and
        // exponents. With the key damage and the value 1e-30, `"damage": 25` becomes `"damage":
        // 1e-30`. The key goes into the pattern as it is, so it must hold no characters special to
        // a regex.
        const std::regex number("\"" + key + "\": [-0-9.eE+]+");
        const std::string json = std::regex_replace(text.str(), number, "\"" + key + "\": " + value);
        // Fails when the key matched nothing, and also when each number already had the wanted
        // value.
        ASSERT_NE(json, text.str()) << key;
        std::ofstream(path) << json;
    };
}

// --validate and the game read the data in one pass: each refuses the fault with the same line, which
// names the file and the JSON path, and exits with status 2.
void ExpectRefused(const std::vector<Fault>& faults) {
    // Holds both the copied assets and the game's save folder, so one removal clears the two.
    const auto root = fs::temp_directory_path() / ("mf-agree-" + std::to_string(getpid()));
    for (const Fault& c : faults) {
        SCOPED_TRACE(c.label);
        const auto copy = root / "assets";
        // Each row starts from a fresh copy; otherwise the faults of earlier rows would pile up
        // and could be reported in place of the one under test.
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(MF_ASSETS_DIR, copy, fs::copy_options::recursive);
        c.breakIt(copy / c.file);

        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunWith({"--validate", "--assets", copy.string()}), 2);
        const std::string report = testing::internal::GetCapturedStdout();
        const std::string validateErrors = testing::internal::GetCapturedStderr();
        // The verdict goes to stdout and the reasons to stderr, so the two are checked apart.
        EXPECT_NE(report.find("FAIL"), std::string::npos) << report;
        EXPECT_NE(validateErrors.find(c.expected), std::string::npos) << validateErrors;

        testing::internal::CaptureStderr();
        // One headless frame lets the run end soon even if the fault were accepted, and the
        // profile folder under the root keeps it away from the player's own save.
        EXPECT_EQ(RunWith({"--headless", "--frames", "1", "--assets", copy.string(), "--profile",
                           (root / "save").string()}),
                  2);
        const std::string gameErrors = testing::internal::GetCapturedStderr();
        // Only the first line is compared, while the expected text above may stand anywhere in the
        // errors. If it reads `main.json: camera.feildOfView: unknown field`, the game must print
        // the same after `mergefront: `.
        const std::string firstLine = validateErrors.substr(0, validateErrors.find('\n'));
        EXPECT_NE(gameErrors.find("mergefront: " + firstLine), std::string::npos) << gameErrors;
    }
    fs::remove_all(root);
}

// Scene, layout and animation files included.
TEST(Validate, RefusesWhatTheGameRefusesWithTheSameLine) {
    // 1e39 is a valid JSON number but lies above the largest float, about 3.4e38. The last two
    // rows put No in front of the first name in the file, so SoldierMelee is looked up as
    // NoSoldierMelee and the error points at units[0].
    ExpectRefused({
        {"LayoutIsAFolder", "scene/ui.json",
         [](const fs::path& path) {
             // The file has to go first, as a folder cannot be created under a name a file still
             // holds. The path then exists but cannot be read as a file.
             fs::remove(path);
             fs::create_directory(path);
         },
         "ui.json: is a directory, not a file"},
        {"SceneNumberBeyondAFloat", "scene/main.json",
         ReplaceText("\"fieldOfView\": 60.0", "\"fieldOfView\": 1e39"), "main.json: camera.fieldOfView: "},
        {"BrokenAnimationFile", "anim/overrides.json", ReplaceText("{", "{{"),
         "overrides.json: not valid JSON"},
        {"UnknownAnimator", "content/units.json", ReplaceText("\"animator\": \"", "\"animator\": \"No"),
         "units.json: units[0].animator: unknown override set \"NoSoldierMelee\""},
        {"UnknownSkeleton", "content/units.json", ReplaceText("\"avatar\": \"", "\"avatar\": \"No"),
         "units.json: units[0].avatar: unknown skeleton \"NoHumanoid\""},
    });
}

// A name one data file shares with the code or with another file, renamed in that file, stops the load
// naming the file and the JSON path: nothing is left silently blank or silent.
TEST(Validate, RefusesARenamedSharedName) {
    // Several names are broken from both ends: activeSell renamed in the scene is a sprite nobody
    // paints, renamed in the art it is a sprite nobody draws. Spellings such as OutlinedMashines
    // are shared keys, so correcting one file alone is itself this fault. In the last row the
    // parameter is renamed but the error is reported at the transition that still asks for Win.
    ExpectRefused({
        {"SceneCellSprite", "scene/main.json", ReplaceText("\"activeSell\"", "\"activeSel\""),
         "main.json: sprites[1]: no sprite named \"activeSel\" is painted"},
        {"SceneMaterial", "scene/main.json", ReplaceText("\"OutlinedMashines\"", "\"OutlinedMachines\""),
         "main.json: materials[3]: no material named \"OutlinedMachines\" in art/materials.json"},
        {"SceneParticle", "scene/main.json", ReplaceText("\"_TankDeath\"", "\"TankDeath\""),
         "main.json: particles: no particle named \"_TankDeath\", which the game plays"},
        {"SceneSound", "scene/main.json", ReplaceText("\"clip\": \"merge\"", "\"clip\": \"merg\""),
         "main.json: sounds[0].clip: no clip named \"merg\" in sounds/recipes.json"},
        {"SceneSoundVariant", "scene/main.json", ReplaceText("\"damage-3\"", "\"damage-4\""),
         "main.json: sounds[3].variants[1]: no clip named \"damage-4\" in sounds/recipes.json"},
        {"Control", "scene/ui.json", ReplaceText("\"StartButton\"", "\"StartButon\""),
         "ui.json: rects.StartButon: no control of that name is placed"},
        {"PaintedSprite", "art/sprites.json", ReplaceText("\"activeSell\"", "\"activeSel\""),
         "sprites.json: sprites[1].name: nothing draws a sprite named \"activeSel\""},
        {"PaletteColourOfASprite", "art/sprites.json", ReplaceText("\"ink\"", "\"inky\""),
         ".color: no colour named \"inky\" in palette.json"},
        {"PaletteColour", "art/palette.json", ReplaceText("\"gold\"", "\"golden\""),
         "palette.json: colors.golden: no colour of that name is painted with"},
        {"Material", "art/materials.json", ReplaceText("\"OutlinedMashines\"", "\"OutlinedMachines\""),
         "materials.json: materials[3].name: nothing uses a material named \"OutlinedMachines\""},
        {"Flag", "content/nations.json", ReplaceText("\"flag_USA\"", "\"flag_US\""),
         ".Sprite: \"flag_US\" is not among scene/main.json sprites"},
        {"ImpactParticle", "content/projectiles.json", ReplaceText("\"BulletHit\"", "\"BulletHits\""),
         "projectiles.json: projectiles[0].impactParticle: no particle named \"BulletHits\""},
        {"ModelTemplate", "content/units.json",
         ReplaceText("\"modelTemplate\": \"", "\"modelTemplate\": \"No"),
         "units.json: units[0].modelTemplate: unknown model \"NoVRAPTOR\""},
        {"ModelPart", "models/BADGER.json", ReplaceText("\"parent\": \"turret\"", "\"parent\": \"turet\""),
         "BADGER.json: parts[10].parent: no part named \"turet\""},
        {"AnimationParameter", "anim/controllers/Unit.json",
         ReplaceText("\"name\": \"Win\"", "\"name\": \"Wins\""),
         "Unit.json: controllers[0].transitions[1].conditions[0].parameter: unknown parameter 'Win'"},
    });
}

// A key no reader knows is a fault, not a silent default, in every kind of data file.
TEST(Validate, RefusesAnUnknownKey) {
    // Each replacement adds the misspelled key beside the right one, so no required field goes
    // missing and the unknown key is the only fault: `"fieldOfView": 60.0` becomes `"feildOfView":
    // 50, "fieldOfView": 60.0`.
    ExpectRefused({
        {"Scene", "scene/main.json", ReplaceText("\"fieldOfView\"", "\"feildOfView\": 50, \"fieldOfView\""),
         "main.json: camera.feildOfView: unknown field"},
        {"Layout", "scene/ui.json", ReplaceText("\"changeDelay\"", "\"chageDelay\": 1, \"changeDelay\""),
         "ui.json: wheel.chageDelay: unknown field"},
        {"Unit", "content/units.json", ReplaceText("\"damage\"", "\"damgae\": 1, \"damage\""),
         "units.json: units[0].damgae: unknown field"},
        {"ModelPart", "models/VRAPTOR.json",
         ReplaceText("\"position\"", "\"positon\": [0, 0, 0], \"position\""),
         "VRAPTOR.json: parts[0].positon: unknown field"},
        {"SpriteLayer", "art/sprites.json", ReplaceText("\"corner\"", "\"radius\": 0.1, \"corner\""),
         "sprites.json: sprites[0].layers[0].radius: unknown field"},
        {"Material", "art/materials.json", ReplaceText("\"unlit\"", "\"unlight\": true, \"unlit\""),
         "materials.json: materials[4].unlight: unknown field"},
    });
}

// Data that loads but leaves no level the player can finish: a control to tap off the screen, a grid
// whose cells lie on top of each other, battles nobody can end.
TEST(Validate, RefusesWhatMakesALevelUnplayable) {
    // Shared by two rows, one moving the anchor and one the position. It must match the layout
    // file to the space, or ReplaceText fails the test.
    const std::string start = R"("StartButton": {"anchor": [0.5, 0.0], "position": [0, 560])";
    // The health rows cover two separate limits. 1000000000 is above the cap of 1000000, while
    // 900000 is under it but is refused for the hits it needs: 900000 / 7 is about 128571.4,
    // rounded up to 128572. That row edits only the first matching unit, whereas SetEvery changes
    // all of them, so that no other unit keeps a usable damage or health.
    ExpectRefused({
        {"FightButtonAnchoredOffTheScreen", "scene/ui.json",
         ReplaceText(start, R"("StartButton": {"anchor": [2, 0], "position": [0, 560])"),
         "ui.json: rects.StartButton.anchor: must lie between 0 and 1"},
        {"FightButtonBelowTheScreen", "scene/ui.json",
         ReplaceText(start, R"("StartButton": {"anchor": [0.5, 0.0], "position": [0, -100])"),
         "ui.json: rects.StartButton.position: reaches outside the canvas on a tall screen"},
        {"FightButtonOffAWideScreen", "scene/ui.json",
         ReplaceText(R"("widePosition": [-20, 660])", R"("widePosition": [200, 660])"),
         "ui.json: rects.StartButton.widePosition: reaches outside the canvas on a wide screen"},
        {"ClaimButtonOffItsPanel", "scene/ui.json",
         ReplaceText(R"("ClaimButton": {"anchor": [0.5, 0.0], "position": [0, 290])",
                     R"("ClaimButton": {"anchor": [0.5, 0.0], "position": [300, 290])"),
         "ui.json: rects.ClaimButton.position: reaches outside WinWindow on a tall screen"},
        {"DroneOfferOffTheScreen", "scene/main.json",
         ReplaceText(R"("window": {"anchor": [0.5, 0.5], "position": [0.0, 0.0])",
                     R"("window": {"anchor": [0.5, 0.5], "position": [0.0, 600.0])"),
         "main.json: drone.window.position: reaches outside the canvas on a tall screen"},
        {"ZeroGridScale", "scene/main.json",
         ReplaceText("\"scale\": [4.0, 1.0, 5.6]", "\"scale\": [0.0, 1.0, 5.6]"),
         "main.json: playerGrid.scale[0]: must be above 0"},
        {"FeatherDamage", "content/units.json", SetEvery("damage", "1e-30"),
         "units.json: units[0].damage: 1e-30 takes"},
        {"GiantHealth", "content/units.json", SetEvery("health", "1000000000"),
         "units.json: units[0].health: 1000000000 is above 1000000"},
        {"OneUnitTooSturdy", "content/units.json", ReplaceText("\"health\": 100,", "\"health\": 900000,"),
         "units.json: units[0].health: 900000 takes 128572 hits of the weakest damage 7"},
    });
}

}  // namespace
