#pragma once
// Runs every live routine: starts them, resumes those whose wait is over (once per frame), stops them.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
public:
    enum class WaitKind { NextFrame, GameSeconds, RealSeconds, Condition };

    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's body at once up to its first wait; an empty handle when it already finished.
    RoutineHandle Start(Component& owner, Routine routine);
    // Stops a live routine; a routine may stop itself (it ends at its current wait).
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t ActiveCount() const;
    // Makes room ahead for `routines` more live routines at once beyond those running now (their
    // bookkeeping and their frames), so that starting them allocates nothing.
    void Reserve(int routines);
    // Resumes, in start order, every routine whose wait is over; routines started meanwhile wait.
    void Tick();
    // Destroys every routine frame (engine shutdown).
    void Clear();

    // Called by the awaitables: the routine being run waits on `handle` until the condition holds.
    void Suspend(std::coroutine_handle<> handle, WaitKind kind, double seconds,
                 const std::function<bool()>* condition);

private:
    struct State {
        Routine::Handle root;
        std::coroutine_handle<> resumePoint;
        Component* owner = nullptr;
        std::uint32_t index = 0;
        std::uint32_t generation = 1;
        WaitKind kind = WaitKind::NextFrame;
        double deadline = 0.0;
        std::uint64_t notBeforeFrame = 0;
        const std::function<bool()>* condition = nullptr;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };

    State* Find(RoutineHandle handle) const;
    void Run(State& state);
    void Finish(State& state);

    const Time& _time;
    std::vector<std::unique_ptr<State>> _pool;
    std::vector<std::uint32_t> _free;
    std::vector<RoutineHandle> _order;  // live routines in start order
    State* _running = nullptr;
    bool _ticking = false;
};

}  // namespace engine
