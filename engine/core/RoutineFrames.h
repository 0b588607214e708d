#pragma once
// Where routines keep their coroutine frames: finished routines' frames are kept for the next ones, so
// a routine started mid-battle takes nothing from the heap once the pool holds a frame for it.
//
// Frames up to BlockSize bytes share one list of blocks of that size; a larger frame comes from the
// heap as usual. The list belongs to the thread (everything runs on the engine's main thread) and is
// emptied when an engine shuts down, so every test starts from an empty pool.

#include <cstddef>

namespace engine {

class RoutineFrames {
public:
    static constexpr std::size_t BlockSize = 1024;

    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    // Keeps at least `count` blocks ready, beyond the frames now in use.
    static void Reserve(int count);
    // Blocks ready for new routines.
    static int Spare();
    // Gives every kept block back to the heap.
    static void Release() noexcept;
};

}  // namespace engine
