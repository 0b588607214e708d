#pragma once
// A timed routine: a C++20 coroutine a component starts, resumed by the engine on later frames.
//
//     Routine Blink() {
//         while (true) {
//             co_await WaitSeconds(0.5f);   // game time
//             co_await NextFrame();
//             co_await WaitUntil([this] { return _ready; });
//             co_await Flash();             // another Routine, run to its end first
//         }
//     }
//     _blink = StartRoutine(Blink());
//
// Member functions make the best routines. A lambda coroutine keeps its captures in the lambda object,
// so that object must outlive the routine.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/RoutineFrames.h"

namespace engine {

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        // The frame comes from the routines' own pool, not straight from the heap.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Free(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body starts when the routine is started or awaited, not when it is called.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                std::coroutine_handle<> next = self.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Hands the coroutine frame over to the caller (the scheduler), which then destroys it.
    Handle Release() { return std::exchange(_handle, {}); }

    // `co_await Other();` runs the other routine to its end before the caller goes on; an exception
    // thrown inside it comes out of the co_await.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) {
                std::rethrow_exception(child.promise().error);
            }
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }

private:
    void Destroy() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame whose game time reaches the wait's start plus `seconds`.
struct WaitSeconds {
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

// As WaitSeconds on real time: ignores the time scale.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds, else on the first frame it holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
