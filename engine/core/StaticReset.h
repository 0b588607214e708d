#pragma once
// Puts back a piece of state the game shares (a static flag, a cached value) whenever an engine shuts down,
// so every test starts from a fresh game. Declare one beside the static it resets.

#include <functional>
#include <vector>

namespace engine {

class StaticReset {
public:
    explicit StaticReset(std::function<void()> reset);
    ~StaticReset();
    StaticReset(const StaticReset&) = delete;
    StaticReset& operator=(const StaticReset&) = delete;

    // Runs every registered reset, in registration order (the engine calls it when it shuts down).
    static void RunAll();

private:
    static std::vector<StaticReset*>& All();
    std::function<void()> _reset;
};

}  // namespace engine
