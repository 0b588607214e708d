// The command line against any arguments (the input split at NUL bytes): parsing ends with a run to
// make or an exit status, and a run it accepts has values the game can use.

#include "app/Options.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The usage printed after every refused line would flood the output.
    static std::ostringstream sink;
    static const bool quiet = [] {
        std::cout.rdbuf(sink.rdbuf());
        std::cerr.rdbuf(sink.rdbuf());
        return true;
    }();
    (void)quiet;
    sink.str({});

    std::vector<std::string> args{"mergefront"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 32; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }

    app::Options options;
    auto exit = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
    if (exit.has_value()) {
        if (*exit != 0 && *exit != 2) {
            abort();
        }
        return 0;
    }
    if (options.frames.has_value() && (*options.frames < 1 || *options.frames > INT_MAX)) {
        abort();
    }
    if (!std::isfinite(options.fixedStep) || options.fixedStep <= 0.0 || !std::isfinite(options.speed) ||
        options.profileDir.empty() || options.assetsDir.empty() || options.autoplay < 0 ||
        options.windowWidth <= 0 || options.windowHeight <= 0) {
        abort();
    }
    if (options.headless && !options.screenshotPath.empty()) {
        abort();
    }
    return 0;
}
