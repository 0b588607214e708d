#pragma once
// Names a running routine so its owner can stop it; empty when the routine already finished at start.

#include <cstdint>

namespace engine {

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never a live generation: the empty handle

    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
