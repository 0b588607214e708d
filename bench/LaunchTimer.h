#pragma once
// Times a new process from its launch until it writes a given text on stderr, for the start-up
// benchmarks: the program's own report that its first frame shows.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

// The strings as the null-terminated pointer list posix_spawn takes; the strings must outlive it.
inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Seconds from launching args[0] (with that environment) until it writes `shown` on stderr; negative,
// with the reason, when it never does. The rest of its output is read to the end and the process waited
// for, so no launch outlives its measurement.
inline double LaunchUntil(std::vector<std::string> args, char** environment, const std::string& shown,
                          std::string& reason) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        reason = "no pipe";
        return -1.0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv = Pointers(args);
    const auto launched = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    double seconds = -1.0;
    if (spawned == 0) {
        std::string output;
        char buffer[4096];
        ssize_t got = 0;
        while (seconds < 0.0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
            if (output.find(shown) != std::string::npos) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
            }
        }
        while (read(pipeEnds[0], buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (seconds < 0.0) {
            reason = args[0] + " did not report its first frame: " + output;
        }
    } else {
        reason = "cannot launch " + args[0];
    }
    close(pipeEnds[0]);
    return seconds;
}

}  // namespace bench
