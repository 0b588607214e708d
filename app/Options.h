#pragma once
// The mergefront command line: what a run should do, parsed from argv.

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdk/LocalAds.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;  // stop after this many frames
    unsigned seed = 0;
    bool seedGiven = false;
    std::string profileDir;     // save folder
    bool profileGiven = false;  // --profile named the folder (the bot plays in memory otherwise)
    double fixedStep = 1.0 / 60.0;
    std::string assetsDir;
    bool validate = false;  // check every data file and exit
    int windowWidth = 540;  // desktop window, logical pixels (portrait by default)
    int windowHeight = 960;
    std::string screenshotPath;  // desktop: write the last frame as a PNG and exit
    int autoplay = 0;            // the bot plays this many levels on a fresh profile
    std::string screensDir;      // write a PNG of every screen into this folder and exit
    std::string portraitsDir;    // write every unit kind's portrait into this folder and exit
    float speed = 1.0f;  // a watched bot or a replay in the window: game seconds per second of the clock
    // Desktop: at most this many frames a second; none means the display's refresh rate (60 when it
    // does not say; a watched bot: no cap), 0 lifts the cap (benchmarks).
    std::optional<int> maxFramesPerSecond;
    std::string bot = "default";  // the kind of player the bot plays as (BotPlayer)
    std::string autoplayJson;     // where the bot writes a JSON line per level ("-": stdout)
    int throughLevel = 0;         // the bot stops once it has won this level number
    int maxTries = 0;             // the bot gives up on a level it lost this many times in a row
    std::string startState;       // the bot starts from the saved values in this JSON file
    engine::AdFill adFill = engine::AdFill::Ready;  // --ads ready|unavailable: whether house ads have fill
    // The developer panel may open (--dev-tools, or a build made with MF_DEV_TOOLS). Off, the scene is
    // built without it, whatever its data says.
    bool devTools = false;
    std::string language;    // --language CODE: the texts' language for this run, whatever else asks
    std::string recordPath;  // write the session's replay here (a player's session: also in the save folder)
    std::string
        replayPath;  // play this replay back (in the window unless headless) and print its final state
};

// Reads "WxH" (for example "540x960"); false when it is not two positive sizes.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Headless runs without --frames stop after this many frames.
inline constexpr long DefaultHeadlessFrames = 600;

// Parses argv into options. Returns the exit code to stop with when the run should not go on
// (0 after --help, 2 after an unknown option or a bad value, with usage printed).
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options);

// The default save folder: $XDG_DATA_HOME/mergefront, else ~/.local/share/mergefront.
std::string DefaultProfileDir();

}  // namespace app
