// What an idle lobby costs, against a bare window (run it under Xvfb with Mesa's software GL, as CI
// does): the mergefront program on a played save, left alone in its lobby at the default frame cap,
// and a bare SDL2 + GL window that only clears and swaps at the same cap, each a process of its own.
// Each one's CPU time (all its threads, the driver's included) is read from the system over 10 s
// once it has settled, the bare window first, then the game, then both again, in the same run:
//   game_cpu_pct, bare_cpu_pct   per cent of one core, the better of the two turns of each;
//   ratio                        game over bare.
// MF_GAME sets another build of the game to launch, to compare two builds on the same machine.
// Without a display it skips with a message.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Input.h"
#include "engine/platform/desktop/DesktopPlatform.h"

namespace {

std::string GameProgram() {
    const char* other = std::getenv("MF_GAME");
    return other != nullptr && *other != '\0' ? other : MF_GAME_PROGRAM;
}

constexpr double SettleSeconds = 3.0;
constexpr double MeasuredSeconds = 10.0;

// User and system CPU seconds of a process so far, all threads; negative when it is gone.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) {
        return -1.0;
    }
    // Fields after the command's closing parenthesis: state is the 3rd, utime the 14th, stime the 15th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Per cent of a core the process spends over the measured span after it settled; it is then ended.
double MeasureAndEnd(pid_t pid) {
    std::this_thread::sleep_for(std::chrono::duration<double>(SettleSeconds));
    const double before = ProcessCpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(MeasuredSeconds));
    const double after = ProcessCpuSeconds(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return before < 0.0 || after < 0.0 ? -1.0 : 100.0 * (after - before) / wall;
}

pid_t Launch(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// The bare window, in a process of its own: the game's window settings and frame cap, a clear and a
// swap a frame, until it is ended.
pid_t LaunchBareWindow(glm::ivec2 size) {
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    engine::DesktopSettings settings;
    settings.windowSize = size;
    settings.title = "bare window";
    auto platform = engine::DesktopPlatform::Open(settings);
    if (platform == nullptr) {
        _exit(1);
    }
    platform->SetMaxFramesPerSecond(platform->DisplayRefreshRate());
    engine::Input input;
    while (!platform->ShouldQuit()) {
        platform->Poll(input);
        const glm::ivec2 drawable = platform->ScreenSize();
        glViewport(0, 0, drawable.x, drawable.y);
        glClearColor(0.2f, 0.3f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        platform->Present();
    }
    _exit(0);
}

// A save past the tutorial and the consent question, as a returning player's, in a new folder.
bool PlayedSave(const std::filesystem::path& folder) {
    const pid_t bot =
        Launch({GameProgram(), "--headless", "--autoplay", "3", "--seed", "1", "--profile", folder.string()});
    int status = 0;
    if (bot < 0 || waitpid(bot, &status, 0) != bot || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    std::ofstream(folder / "ads_consent.json") << "{\"consent\":\"denied\"}\n";
    return true;
}

void IdleLobbyCpu(benchmark::State& state) {
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    {
        std::string reason;
        engine::DesktopSettings probe;
        probe.hidden = true;
        if (engine::DesktopPlatform::Open(probe, &reason) == nullptr) {
            static std::string error;
            error = reason + ": run under xvfb-run";
            state.SkipWithError(error.c_str());
            return;
        }
    }
    char folder[] = "/tmp/mergefront-idle-XXXXXX";
    if (mkdtemp(folder) == nullptr || !PlayedSave(folder)) {
        state.SkipWithError("no played save");
        return;
    }
    const std::string window = std::to_string(size.x) + "x" + std::to_string(size.y);
    double game = -1.0;
    double bare = -1.0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const double bareTurn = MeasureAndEnd(LaunchBareWindow(size));
            const pid_t child = Launch({GameProgram(), "--window", window, "--profile", folder});
            const double gameTurn = child > 0 ? MeasureAndEnd(child) : -1.0;
            bare = bare < 0.0 ? bareTurn : std::min(bare, bareTurn);
            game = game < 0.0 ? gameTurn : std::min(game, gameTurn);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (game < 0.0 || bare <= 0.0) {
        state.SkipWithError("a window did not run");
        return;
    }
    state.counters["game_cpu_pct"] = game;
    state.counters["bare_cpu_pct"] = bare;
    state.counters["ratio"] = game / bare;
}
BENCHMARK(IdleLobbyCpu)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
