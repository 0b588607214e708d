// The first frame a player sees, against a bare window's (run it under Xvfb with Mesa's software GL, as
// CI does). Each launch is a new process timed from its start until it reports its first frame shown:
// the bare SDL2 + GL window that clears and swaps once, and the mergefront program up to its first
// lobby frame, taking turns in the same run:
//   FirstLaunch/first      an empty driver shader cache (MESA_SHADER_CACHE_DISABLE=true) and a new save
//                          folder for every launch, as just after install;
//   FirstLaunch/returning  the driver's caches warm and a played save, as every later start.
// Counters: game_ms and bare_ms, the medians of the launches; ratio, game over bare. MF_GAME sets
// another build of the game to launch, to compare two builds on the same machine. Without a display it
// skips with a message.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/LaunchTimer.h"

namespace {

constexpr int Launches = 9;

std::string GameProgram() {
    const char* other = std::getenv("MF_GAME");
    return other != nullptr && *other != '\0' ? other : MF_GAME_PROGRAM;
}

// This process's environment, with the driver's shader cache switched off or left as it is.
std::vector<std::string> Environment(bool emptyShaderCache) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "MESA_SHADER_CACHE_DISABLE=", 26) != 0) {
            variables.emplace_back(*variable);
        }
    }
    if (emptyShaderCache) {
        variables.emplace_back("MESA_SHADER_CACHE_DISABLE=true");
    }
    return variables;
}

// Seconds from the launch until the program writes `shown` on stderr; negative (with the reason) when
// it never does.
double LaunchUntil(std::vector<std::string> args, bool emptyShaderCache, const std::string& shown,
                   std::string& reason) {
    std::vector<std::string> variables = Environment(emptyShaderCache);
    std::vector<char*> envp = bench::Pointers(variables);
    return bench::LaunchUntil(std::move(args), envp.data(), shown, reason);
}

double BareWindow(bool emptyShaderCache, std::string& reason) {
    return LaunchUntil({MF_BARE_WINDOW_PROGRAM}, emptyShaderCache, "the first frame shows", reason);
}

double Game(const std::filesystem::path& save, bool emptyShaderCache, std::string& reason) {
    return LaunchUntil({GameProgram(), "--frames", "2", "--max-fps", "0", "--profile", save.string()},
                       emptyShaderCache, "the game shows", reason);
}

// A save past the tutorial and the consent question, as a returning player's.
bool PlayedSave(const std::filesystem::path& folder) {
    std::vector<std::string> args = {GameProgram(), "--headless", "--autoplay", "3",
                                     "--seed",      "1",          "--profile",  folder.string()};
    std::vector<char*> argv = bench::Pointers(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t bot = 0;
    const int spawned = posix_spawn(&bot, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(bot, &status, 0) != bot || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    std::ofstream(folder / "ads_consent.json") << "{\"consent\":\"denied\"}\n";
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::filesystem::path NewFolder() {
    char folder[] = "/tmp/mergefront-launch-XXXXXX";
    return mkdtemp(folder) != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

void FirstLaunch(benchmark::State& state) {
    const bool first = state.range(0) == 0;
    std::string reason;
    if (BareWindow(first, reason) < 0.0) {
        static std::string error;
        error = reason + " (run under xvfb-run)";
        state.SkipWithError(error.c_str());
        return;
    }
    const std::filesystem::path played = first ? std::filesystem::path() : NewFolder();
    if (!first && (played.empty() || !PlayedSave(played))) {
        state.SkipWithError("no played save");
        return;
    }
    std::vector<double> game;
    std::vector<double> bare;
    std::error_code ignored;
    for (auto _ : state) {
        if (!first) {
            // The driver's caches and the save's files warm up once, as after any earlier session.
            Game(played, false, reason);
        }
        for (int launch = 0; launch < Launches && reason.empty(); ++launch) {
            const std::filesystem::path save = first ? NewFolder() : played;
            // Taking turns in either order, so a drift of the machine's load falls on both alike.
            const bool bareFirst = launch % 2 == 0;
            const double before = bareFirst ? BareWindow(first, reason) : Game(save, first, reason);
            const double after = bareFirst ? Game(save, first, reason) : BareWindow(first, reason);
            bare.push_back(bareFirst ? before : after);
            game.push_back(bareFirst ? after : before);
            if (first) {
                std::filesystem::remove_all(save, ignored);
            }
        }
        state.SetIterationTime(game.empty() ? 0.0 : Median(game));
    }
    if (!played.empty()) {
        std::filesystem::remove_all(played, ignored);
    }
    if (!reason.empty()) {
        static std::string error;
        error = reason;
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["game_ms"] = Median(game) * 1e3;
    state.counters["bare_ms"] = Median(bare) * 1e3;
    state.counters["ratio"] = Median(game) / Median(bare);
    state.counters["game_worst_ms"] = *std::max_element(game.begin(), game.end()) * 1e3;
}
BENCHMARK(FirstLaunch)
    ->ArgName("returning")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
