#pragma once
// Counts heap allocations in a benchmark program, so steady frames can show they allocate nothing.
// Include it from exactly one source of a program: it replaces the global operator new.

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new below pairs malloc with free, which g++ cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench {
inline std::atomic<long> allocations{0};
}  // namespace bench

void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
