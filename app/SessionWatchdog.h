#pragma once
// Watches a window session's frames from a thread of its own: when none comes for a while and the game
// is not paused (it hangs), the session's replay is kept as stall-<time>.replay.jsonl at once, so a
// game the player then kills still leaves the replay under a name that says what happened.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/IFrameSystem.h"

namespace app {

class SessionWatchdog final : private engine::IFrameSystem {
public:
    using Clock = std::chrono::steady_clock;

    // Long enough for the slowest load between two frames (the first start bakes the battlefield).
    static constexpr std::chrono::seconds DefaultStall{10};

    // Counts the frames of `engine` from now; `replay` is the file the session is writing.
    SessionWatchdog(engine::Engine& engine, std::filesystem::path replay,
                    Clock::duration stall = DefaultStall);
    ~SessionWatchdog() override;
    SessionWatchdog(const SessionWatchdog&) = delete;
    SessionWatchdog& operator=(const SessionWatchdog&) = delete;

    // Watches from a thread of its own until destroyed.
    void Start();
    // Whether the session had stalled by `now`; the first time it has, the replay is kept. The
    // thread asks every so often.
    bool Check(Clock::time_point now);
    // Where the replay was kept, once it was.
    std::optional<std::filesystem::path> Kept() const;

private:
    void Tick(engine::FramePhase phase, engine::Engine& engine) override;
    void Watch();

    engine::Engine& _engine;
    std::filesystem::path _replay;
    Clock::duration _stall;
    std::atomic<Clock::rep> _lastFrame;
    std::atomic<bool> _paused{false};

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::optional<std::filesystem::path> _kept;
    std::thread _thread;
};

}  // namespace app
