#pragma once
// Counts heap allocations in a benchmark or test program, so steady frames can show they allocate
// nothing. Include it from exactly one source of a program: it replaces the global operator new.

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new below pairs malloc with free, which g++ cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench {
inline std::atomic<long> allocations{0};

inline void* Allocate(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace bench

// Every form that pairs with the deletes below, so nothing the library allocates is freed by another
// allocator's delete (the address sanitizer checks that).
void* operator new(std::size_t size) {
    if (void* p = bench::Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return bench::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return bench::Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
