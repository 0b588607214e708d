#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

namespace app {

std::string DefaultProfileDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/mergefront";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : ".") + "/.local/share/mergefront";
}

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options) {
    CLI::App cli{"Merge Front: buy, merge and send your army into battle."};
    cli.name("mergefront");
    long frames = 0;
    cli.add_flag("--headless", options.headless, "Run without a window, sound or GPU");
    auto* framesOption =
        cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* seedOption = cli.add_option("--seed", options.seed, "Seed of the game's random numbers");
    cli.add_option("--profile", options.profileDir, "Save folder")
        ->default_str("$XDG_DATA_HOME/mergefront or ~/.local/share/mergefront");
    cli.add_option("--fixed-step", options.fixedStep, "Headless frame step in seconds")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--assets", options.assetsDir, "Load the game's data from this folder")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--validate", options.validate,
                 "Check every data file, print one line per file, exit 0 or 2 with the faults");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "mergefront: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    if (framesOption->count() > 0) {
        options.frames = frames;
    }
    options.seedGiven = seedOption->count() > 0;
    if (options.profileDir.empty()) {
        options.profileDir = DefaultProfileDir();
    }
    if (options.assetsDir.empty()) {
        options.assetsDir = MF_ASSETS_DIR;
    }
    return std::nullopt;
}

}  // namespace app
