/*
 * Drives coroutines through reusable slots: Start takes a slot and runs the body to its first
 * wait, where Suspend records what it waits for. Tick later checks those records and hands due
 * routines to Run, which calls Finish once the root coroutine ends or a stop was requested. Finish
 * frees the slot and raises its generation, so old handles no longer match. `_running` links
 * Suspend to the slot being resumed, so waits only work inside Run.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) {
        return {};
    }
    std::uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_pool.size());
        // Slots are held by pointer so that a State& stays valid when a running body starts
        // another routine and the vector grows.
        _pool.push_back(std::make_unique<State>());
        _pool.back()->index = index;
        // Every slot comes back to the free list: room for all of them now.
        _free.reserve(_pool.size());
    }
    State& state = *_pool[index];
    state.root = root;
    state.resumePoint = root;
    state.owner = &owner;
    state.kind = WaitKind::NextFrame;
    state.deadline = 0.0;
    state.notBeforeFrame = 0;
    state.condition = nullptr;
    state.live = true;
    state.stopRequested = false;
    ++owner._routineCount;

    const RoutineHandle handle{index, state.generation};
    Run(state);
    if (!state.live) {
        return {};
    }
    _order.push_back(handle);
    return handle;
}

void RoutineScheduler::Run(State& state) {
    // Runs can nest, because a body may start another routine; restoring the previous slot lets
    // the outer body's next wait land in its own state.
    State* previous = _running;
    _running = &state;
    state.running = true;
    state.resumePoint.resume();
    state.running = false;
    _running = previous;
    // Only the root decides the end: an awaited child that finishes passes control to its parent
    // within the same resume.
    if (state.root.done() || state.stopRequested) {
        Finish(state);
    }
}

void RoutineScheduler::Finish(State& state) {
    if (state.root.done() && state.root.promise().error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(state.root.promise().error);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        Log::Error("A routine of '" + state.owner->GetGameObject().Name() + "' stopped on an error: " + what);
    }
    // The handle moves to a local because the slot is released before the frame is destroyed and
    // may be taken again by then.
    Routine::Handle root = state.root;
    state.root = {};
    state.resumePoint = {};
    state.condition = nullptr;
    state.live = false;
    state.stopRequested = false;
    --state.owner->_routineCount;
    state.owner = nullptr;
    // A fresh generation makes every handle to the old routine stale.
    if (++state.generation == 0) {
        state.generation = 1;
    }
    _free.push_back(state.index);
    // Destroying the frame last: its locals' destructors may start or stop other routines.
    root.destroy();
}

RoutineScheduler::State* RoutineScheduler::Find(RoutineHandle handle) const {
    if (!handle || handle.index >= _pool.size()) {
        return nullptr;
    }
    State* state = _pool[handle.index].get();
    // A handle with generation 5 finds nothing once its slot has moved on to 6, even if a new
    // routine lives there.
    return state->live && state->generation == handle.generation ? state : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    State* state = Find(handle);
    if (state == nullptr) {
        return;
    }
    // Destroying a coroutine frame is only allowed while it is suspended, so a running one is just
    // marked and Run finishes it.
    if (state->running) {
        state->stopRequested = true;  // it is on the stack; it ends when it next waits
        return;
    }
    Finish(*state);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner._routineCount == 0) {
        return;
    }
    // The owner's count ends the walk early; a routine that is running still counts until Run
    // finishes it. The pool size is read afresh since a Stop can run destructors that start
    // routines.
    for (std::uint32_t i = 0; i < _pool.size() && owner._routineCount > 0; ++i) {
        State& state = *_pool[i];
        if (state.live && state.owner == &owner) {
            Stop(RoutineHandle{i, state.generation});
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const State* state = Find(handle);
    return state != nullptr && !state->stopRequested;
}

std::size_t RoutineScheduler::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_pool.begin(), _pool.end(), [](const auto& state) { return state->live; }));
}

void RoutineScheduler::Reserve(int routines) {
    if (routines <= 0) {
        return;
    }
    const std::size_t wanted = ActiveCount() + static_cast<std::size_t>(routines);
    _order.reserve(wanted);
    _pool.reserve(std::max(_pool.size(), wanted));
    // Every slot returns to the free list when its routine ends.
    _free.reserve(std::max(_pool.size(), wanted));
    // With 3 live routines and 1 free slot, Reserve(3) adds two slots, giving 3 free and 6 in all.
    while (_free.size() < static_cast<std::size_t>(routines)) {
        const auto index = static_cast<std::uint32_t>(_pool.size());
        _pool.push_back(std::make_unique<State>());
        _pool.back()->index = index;
        _free.insert(_free.begin(), index);  // the slots freed before are handed out first, as before
    }
    RoutineFrames::Reserve(routines);
}

void RoutineScheduler::Suspend(std::coroutine_handle<> handle, WaitKind kind, double seconds,
                               const std::function<bool()>* condition) {
    if (_running == nullptr) {
        Log::Error("A routine waited outside the scheduler; it will never resume");
        return;
    }
    State& state = *_running;
    // With nested routines this is the innermost coroutine that waits, not the root, so the next
    // resume continues exactly there.
    state.resumePoint = handle;
    state.kind = kind;
    // Only the pointer is stored, so the function must stay alive until the wait ends.
    state.condition = condition;
    // A wait begun in frame 7 cannot end before frame 8, even for zero seconds or if Tick comes
    // later in frame 7.
    state.notBeforeFrame = _time.FrameCount() + 1;
    switch (kind) {
        case WaitKind::GameSeconds:
            state.deadline = _time.PreciseGameTime() + seconds;
            break;
        case WaitKind::RealSeconds:
            state.deadline = _time.PreciseRealTime() + seconds;
            break;
        default:
            state.deadline = 0.0;
            break;
    }
}

void RoutineScheduler::Tick() {
    _ticking = true;
    // The count is fixed up front, so handles appended by routines started during the walk are
    // left for a later Tick.
    const std::size_t count = _order.size();
    const std::uint64_t frame = _time.FrameCount();
    for (std::size_t i = 0; i < count; ++i) {
        State* state = Find(_order[i]);
        if (state == nullptr || state->running || frame < state->notBeforeFrame) {
            continue;
        }
        // The routine stays live but is not resumed, and its condition is not called either.
        if (state->owner->IsDestroyPending()) {
            continue;
        }
        bool due = false;
        switch (state->kind) {
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::GameSeconds:
                // A 0.5 second wait begun at 10.0 has deadline 10.5; the tolerance lets a clock a
                // hair short of that still count.
                due = _time.PreciseGameTime() + Time::DeadlineTolerance >= state->deadline;
                break;
            case WaitKind::RealSeconds:
                due = _time.PreciseRealTime() + Time::DeadlineTolerance >= state->deadline;
                break;
            case WaitKind::Condition:
                due = state->condition == nullptr || (*state->condition)();
                break;
        }
        if (due) {
            Run(*state);
        }
    }
    _ticking = false;
    // Stale handles are removed only after the walk, so the indexes in use above do not shift when
    // routines end.
    std::erase_if(_order, [this](RoutineHandle handle) { return Find(handle) == nullptr; });
}

void RoutineScheduler::Clear() {
    for (auto& state : _pool) {
        if (state->live) {
            Finish(*state);
        }
    }
    _order.clear();
}

}  // namespace engine
