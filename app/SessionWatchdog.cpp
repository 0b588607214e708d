#include "app/SessionWatchdog.h"

#include <algorithm>
#include <utility>

#include "app/Replays.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

SessionWatchdog::SessionWatchdog(engine::Engine& engine, std::filesystem::path replay, Clock::duration stall)
    : _engine(engine),
      _replay(std::move(replay)),
      _stall(stall),
      _lastFrame(Clock::now().time_since_epoch().count()) {
    _engine.AddSystem(engine::FramePhase::Input, this);
}

SessionWatchdog::~SessionWatchdog() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
    _engine.RemoveSystem(this);
}

void SessionWatchdog::Start() {
    if (!_thread.joinable()) {
        _thread = std::thread([this] { Watch(); });
    }
}

void SessionWatchdog::Tick(engine::FramePhase phase, engine::Engine& engine) {
    if (phase != engine::FramePhase::Input) {
        return;
    }
    _lastFrame = Clock::now().time_since_epoch().count();
    // A paused game (minimised, in the background) may make no frames at all, and that is no hang.
    _paused = engine.IsPaused();
}

bool SessionWatchdog::Check(Clock::time_point now) {
    const Clock::time_point last{Clock::duration(_lastFrame.load())};
    if (_paused || now - last < _stall) {
        return false;
    }
    std::lock_guard lock(_mutex);
    if (!_kept.has_value()) {
        _kept = KeepReplay(_replay, "stall");
        if (_kept.has_value()) {
            engine::Log::Warning(
                "mergefront: no frame for " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now - last).count()) +
                " s; the session's replay is kept as " + _kept->string());
        }
        // Tried once: a replay that cannot be kept is not tried again every second.
        if (!_kept.has_value()) {
            _kept = std::filesystem::path();
        }
    }
    return true;
}

std::optional<std::filesystem::path> SessionWatchdog::Kept() const {
    std::lock_guard lock(_mutex);
    if (_kept.has_value() && _kept->empty()) {
        return std::nullopt;
    }
    return _kept;
}

void SessionWatchdog::Watch() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        // Often enough to notice a stall soon after it began, seldom enough to cost nothing.
        _wake.wait_for(lock, std::min<Clock::duration>(std::chrono::seconds(1), _stall / 4));
        if (_stopping) {
            break;
        }
        lock.unlock();
        Check(Clock::now());
        lock.lock();
    }
}

}  // namespace app
