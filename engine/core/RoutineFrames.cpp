/*
 * Recycles coroutine frame memory through a last-in, first-out list threaded through the free
 * blocks themselves. Allocate pops the head and turns to the heap when the list is empty; Free
 * pushes the block back. The `spare` count must move with every push and pop, since Reserve tops
 * the list up by it.
 */
#include "engine/core/RoutineFrames.h"

#include <new>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {

// A kept block's first bytes link it to the next one.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* head = nullptr;
    int spare = 0;

    ~Pool() { Empty(); }
    void Empty() noexcept {
        while (head != nullptr) {
            FreeBlock* next = head->next;
            ::operator delete(static_cast<void*>(head));
            head = next;
        }
        spare = 0;
    }
};

Pool& ThreadPool() {
    thread_local Pool pool;
    return pool;
}

StaticReset releaseFrames([] { RoutineFrames::Release(); });

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    if (size > BlockSize) {
        return ::operator new(size);
    }
    Pool& pool = ThreadPool();
    if (FreeBlock* block = pool.head; block != nullptr) {
        pool.head = block->next;
        --pool.spare;
        return block;
    }
    // Even a 200-byte frame gets the full 1024 bytes, so a kept block fits any later pooled
    // request.
    return ::operator new(BlockSize);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    // This must mirror the test in Allocate: a block's size decides whether it may join the list.
    if (size > BlockSize) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThreadPool();
    pool.head = ::new (frame) FreeBlock{pool.head};
    ++pool.spare;
}

void RoutineFrames::Reserve(int count) {
    Pool& pool = ThreadPool();
    while (pool.spare < count) {
        pool.head = ::new (::operator new(BlockSize)) FreeBlock{pool.head};
        ++pool.spare;
    }
}

int RoutineFrames::Spare() {
    return ThreadPool().spare;
}

void RoutineFrames::Release() noexcept {
    ThreadPool().Empty();
}

}  // namespace engine
