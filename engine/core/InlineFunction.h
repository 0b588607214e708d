/*
 * Hides a callable's type behind a constant table of three function pointers (invoke, move,
 * destroy) and a fixed byte buffer. The converting constructor builds the callable in the buffer,
 * then points _ops at the table for its type. From then on a non-null _ops is the one sign that
 * the buffer holds a live object, and calls, moves and destruction go through it. A move leaves
 * its source empty.
 */
#pragma once
// A move-only callable kept inside the object itself, never on the heap: a callable too big for its
// room does not compile. For callbacks made and run many times a frame.

#include <concepts>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity>
class InlineFunction;

template <class R, class... A, std::size_t Capacity>
class InlineFunction<R(A...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, InlineFunction> && std::invocable<std::decay_t<F>&, A...>)
        InlineFunction(F&& callable) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity, "the callable does not fit: capture less or make room");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "the callable is over-aligned");
        // The table's move entry is noexcept, so a move that threw would end the program.
        static_assert(std::is_nothrow_move_constructible_v<Stored>,
                      "the callable must move without throwing");
        ::new (static_cast<void*>(_storage)) Stored(std::forward<F>(callable));
        _ops = &OpsFor<Stored>;
    }
    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        // Without this test a self-move would destroy the callable in Reset and then find nothing
        // to take.
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    // Calling an empty one throws std::bad_function_call, as std::function does.
    R operator()(A... args) {
        if (_ops == nullptr) {
            throw std::bad_function_call();
        }
        return _ops->invoke(_storage, std::forward<A>(args)...);
    }
    void Reset() noexcept {
        if (_ops != nullptr) {
            _ops->destroy(_storage);
            _ops = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void* self, A&&... args);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* self) noexcept;
    };
    template <class F>
    static constexpr Ops OpsFor{
        [](void* self, A&&... args) -> R {
            return std::invoke(*static_cast<F*>(self), std::forward<A>(args)...);
        },
        [](void* from, void* to) noexcept {
            ::new (to) F(std::move(*static_cast<F*>(from)));
            // The source dies here, so TakeFrom must clear other._ops, or the callable would be
            // destroyed a second time.
            static_cast<F*>(from)->~F();
        },
        [](void* self) noexcept { static_cast<F*>(self)->~F(); },
    };

    // Expects this object to be empty, since it overwrites _storage without destroying anything:
    // the move constructor starts empty and the move assignment calls Reset first.
    void TakeFrom(InlineFunction& other) noexcept {
        if (other._ops != nullptr) {
            other._ops->move(other._storage, _storage);
            _ops = std::exchange(other._ops, nullptr);
        }
    }

    alignas(std::max_align_t) unsigned char _storage[Capacity];
    const Ops* _ops = nullptr;
};

}  // namespace engine
