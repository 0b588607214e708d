/*
 * Connects the co_await wait types to the current engine's scheduler: each await_suspend records
 * the handle to resume and what it waits for. An Engine must be current whenever a routine waits.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
RoutineScheduler& Scheduler() {
    return Engine::Current()->GetRoutines();
}
}  // namespace

void NextFrame::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler().Suspend(handle, RoutineScheduler::WaitKind::NextFrame, 0.0, nullptr);
}

void WaitSeconds::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler().Suspend(handle, RoutineScheduler::WaitKind::GameSeconds, seconds, nullptr);
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler().Suspend(handle, RoutineScheduler::WaitKind::RealSeconds, seconds, nullptr);
}

void WaitUntil::await_suspend(std::coroutine_handle<> handle) const {
    // The awaitable lives in the suspended coroutine's frame, so this pointer stays good until the
    // routine resumes or is destroyed.
    Scheduler().Suspend(handle, RoutineScheduler::WaitKind::Condition, 0.0, &condition);
}

}  // namespace engine
