/*
 * Turns the command line into Options with CLI11. ParseOptions declares the options with their
 * checks and mutual rules, parses, and then settles what depends on whether an option was given or
 * on a default. No return value means the run goes on; a number is the exit code, 0 after help and
 * 2 after a bad command line. Parsing writes straight into the caller's Options, so after a 2 they
 * may be half filled and should not be used.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

#include "app/BotPlayer.h"
#include "game/services/GameTexts.h"

namespace app {

// A variable set to nothing counts as unset. With HOME=/home/me and no XDG_DATA_HOME the result is
// "/home/me/.local/share/mergefront"; with neither it starts at the current folder. Only the path
// is built, no folder is created.
std::string DefaultProfileDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/mergefront";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : ".") + "/.local/share/mergefront";
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    char rest = 0;
    // Exactly three conversions must succeed. "540x960" gives 3, "540x" gives 2, and "540x960p"
    // gives 4 because the last %c catches whatever trails the height.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) {
        return false;
    }
    // Both limits are themselves allowed. The caller's width and height are written only after
    // this test, so a refused text leaves them as they were.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

namespace {

// A value the option's own type would take but the run cannot use.
CLI::Validator NotEmpty() {
    // A CLI11 check answers with an empty string for a pass and with the message for a refusal.
    return CLI::Validator(
        [](std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); },
        "");
}

CLI::Validator Finite() {
    return CLI::Validator(
        [](std::string& text) {
            double value = 0.0;
            // NaN compares false with both ends of a range, so comparisons alone would not stop
            // it. That is why this check is joined with Range by &, which requires both to pass.
            // Text that is no number gets the same message.
            return CLI::detail::lexical_cast(text, value) && std::isfinite(value) ? std::string()
                                                                                  : "must be a finite number";
        },
        "");
}

std::vector<std::string> BotPlayerNames() {
    std::vector<std::string> names;
    for (const BotPlayer& player : BotPlayer::All()) {
        names.emplace_back(player.name);
    }
    return names;
}

std::string LanguageList() {
    std::string list;
    for (const std::string& code : game::GameTexts::LanguageCodes()) {
        list += (list.empty() ? "" : ", ") + code;
    }
    return list;
}

}  // namespace

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options) {
    CLI::App cli{"Merge Front: buy, merge and send your army into battle."};
    cli.name("mergefront");
    // --frames, --max-fps and --window are parsed into locals and copied after the parse if given,
    // so the fields of Options otherwise keep their own defaults. CLI11 holds references to these
    // locals, so they must live until the parse is done.
    long frames = 0;
    auto* headlessOption = cli.add_flag("--headless", options.headless, "Run without a window, sound or GPU");
    // The frame loop counts in int: a larger count would wrap.
    auto* framesOption =
        cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::Range(1L, long{INT_MAX}));
    auto* seedOption =
        cli.add_option("--seed", options.seed, "Seed of the game's random numbers")->check(NotEmpty());
    // An empty folder would silently mean the default one, the player's own save.
    auto* profileOption = cli.add_option("--profile", options.profileDir, "Save folder")
                              ->check(NotEmpty())
                              ->default_str("$XDG_DATA_HOME/mergefront or ~/.local/share/mergefront");
    cli.add_option("--fixed-step", options.fixedStep, "Headless frame step in seconds")
        ->check(Finite() & CLI::Range(1e-4, 1.0));
    cli.add_option("--assets", options.assetsDir, "Load the game's data from this folder")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--validate", options.validate,
                 "Check every data file, print one line per file, exit 0 or 2 with the faults");
    std::string window;
    // default_str only feeds the help text. The size used without --window is the one Options
    // starts with, so the two must be kept alike.
    auto* windowOption =
        cli.add_option("--window", window, "Desktop window size in pixels, WxH")
            ->default_str("540x960")
            ->check(CLI::Validator(
                [](std::string& text) {
                    int w = 0;
                    int h = 0;
                    return ParseWindowSize(text, w, h) ? std::string() : "expected WxH, e.g. 540x960";
                },
                "WxH"));
    // needs and excludes take the other option's pointer, so those options have to be declared
    // first. needs works one way: --frames is fine without --screenshot.
    cli.add_option("--screenshot", options.screenshotPath,
                   "Desktop: after --frames N, write the last frame as a PNG and exit")
        ->needs(framesOption)
        ->excludes(headlessOption)
        ->check(NotEmpty());
    int maxFramesPerSecond = 0;
    auto* maxFpsOption = cli.add_option("--max-fps", maxFramesPerSecond,
                                        "Desktop: at most N frames a second (default: the display's refresh "
                                        "rate, else 60); 0 lifts the cap, for benchmarks")
                             ->excludes(headlessOption)
                             ->check(CLI::Range(0, 1000));

    const std::map<std::string, engine::AdFill> adFills{{"ready", engine::AdFill::Ready},
                                                        {"unavailable", engine::AdFill::Unavailable}};
    // The transformer swaps the word for its enum value before it is converted, and refuses a word
    // the map lacks. Case is ignored, so "READY" gives AdFill::Ready.
    cli.add_option("--ads", options.adFill,
                   "House ads: ready (videos complete at once without a window) or unavailable (no fill)")
        ->transform(CLI::CheckedTransformer(adFills, CLI::ignore_case))
        ->default_str("ready");

    auto* autoplayOption =
        cli.add_option(
               "--autoplay", options.autoplay,
               "The bot plays N levels (in --profile's save, else a fresh one) and prints one line per "
               "level; in the window at the clock's pace, headless as fast as it can")
            ->check(CLI::PositiveNumber);
    auto* speedOption =
        cli.add_option(
               "--speed", options.speed,
               "With --autoplay or --replay in the window: game time runs X times as fast as the clock")
            ->check(Finite() & CLI::Range(0.05f, 64.0f));

    CLI::Option* screensOption =
        cli.add_option("--screens", options.screensDir,
                       "Desktop: drive the game to every screen and write one PNG per screen into DIR")
            ->excludes(autoplayOption)
            ->check(NotEmpty());
    cli.add_option("--portraits", options.portraitsDir,
                   "Desktop: write the collection's picture of every unit kind into DIR as <UNIT>.png, "
                   "256x256 on a clear background")
        ->excludes(autoplayOption)
        ->excludes(screensOption)
        ->check(NotEmpty());
    cli.add_option("--bot", options.bot,
                   "Autoplay: the kind of player the bot plays as: " + BotPlayer::Names())
        ->check(CLI::IsMember(BotPlayerNames()))
        ->default_str("default")
        ->needs(autoplayOption);
    cli.add_option("--autoplay-json", options.autoplayJson,
                   "Autoplay: write a JSON record per level played to FILE (\"-\": alone on stdout)")
        ->check(NotEmpty())
        ->needs(autoplayOption);
    cli.add_option("--through-level", options.throughLevel, "Autoplay: stop once level N is won")
        ->check(CLI::PositiveNumber)
        ->needs(autoplayOption);
    cli.add_option("--max-tries", options.maxTries,
                   "Autoplay: give up after losing one level N times in a row (a wall) and stop")
        ->check(CLI::PositiveNumber)
        ->needs(autoplayOption);
    // Excludes --profile because the run plays on values held in memory, which leaves no role for
    // a save folder.
    cli.add_option(
           "--start-state", options.startState,
           "Autoplay: start from the saved values in FILE (a level record's \"start\"), kept in memory")
        ->check(CLI::ExistingFile)
        ->excludes(profileOption)
        ->needs(autoplayOption);

    cli.add_option("--language", options.language,
                   "Show the texts in this language for this run: " + LanguageList())
        ->check(CLI::IsMember(game::GameTexts::LanguageCodes()));

    auto* recordOption = cli.add_option("--record", options.recordPath,
                                        "Write every input the session consumed to FILE, a replay");
    auto* replayOption =
        cli.add_option(
               "--replay", options.replayPath,
               "Play the replay in FILE on a save in memory, in the window at its recorded pace (headless "
               "as fast as it goes), and print its final state")
            ->check(CLI::ExistingFile)
            ->excludes(autoplayOption)
            ->excludes(recordOption);
    cli.add_flag("--dev-tools", options.devTools,
                 "Let the developer panel open (five quick taps in the top-left corner)");

    // CallForHelp is itself a ParseError, so its handler must stand first; otherwise --help would
    // be reported as a mistake and return 2. Asked-for help goes to stdout, while errors go to
    // stderr and leave stdout clear.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "mergefront: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    // Checked by hand because either of two options will do, while naming both in needs would
    // demand them together. "--speed 4 --replay FILE" passes; "--speed 4" alone ends here with 2.
    if (speedOption->count() > 0 && autoplayOption->count() == 0 && replayOption->count() == 0) {
        std::cerr << "mergefront: --speed paces --autoplay or --replay in the window\n\n" << cli.help();
        return 2;
    }
    if (windowOption->count() > 0) {
        // The result can be ignored: the option's check has already passed the same text through
        // this function.
        ParseWindowSize(window, options.windowWidth, options.windowHeight);
    }
    if (framesOption->count() > 0) {
        options.frames = frames;
    }
    // The count tells whether the option was given, since 0 is a meaningful value here: no cap.
    if (maxFpsOption->count() > 0) {
        options.maxFramesPerSecond = maxFramesPerSecond;
    }
    // The build setting can only add the permission: where it is nonzero the panel may open
    // without the flag, and no option takes that back.
    options.devTools = options.devTools || MF_DEV_TOOLS != 0;
    options.seedGiven = seedOption->count() > 0;
    // Taken from the count, because the folder is filled in just below and would no longer show
    // whether the player chose it.
    options.profileGiven = profileOption->count() > 0;
    if (options.profileDir.empty()) {
        options.profileDir = DefaultProfileDir();
    }
    // --assets is checked to exist when given. The folder set by the build is not looked at here,
    // so its absence would show only when the data is loaded.
    if (options.assetsDir.empty()) {
        options.assetsDir = MF_ASSETS_DIR;
    }
    return std::nullopt;
}

}  // namespace app
