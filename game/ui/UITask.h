#pragma once
// The awaitable result of a window step that completes on a later frame: a routine `co_await`s it and
// goes on, on the main thread, the frame it completes. Copies share the one result.

#include <memory>

#include "engine/core/Routine.h"

namespace game {

class UITask {
public:
    // A task that is already complete.
    UITask() : _completed(std::make_shared<bool>(true)) {}
    static UITask Pending() { return UITask(std::make_shared<bool>(false)); }

    bool IsCompleted() const { return *_completed; }
    void Complete() { *_completed = true; }

    engine::WaitUntil operator co_await() const {
        return engine::WaitUntil([completed = _completed] { return *completed; });
    }

private:
    explicit UITask(std::shared_ptr<bool> completed) : _completed(std::move(completed)) {}

    std::shared_ptr<bool> _completed;
};

}  // namespace game
