#pragma once
// A weak reference for anything held across frames: reads as none once its object is destroyed, or
// once its object was taken up again under a new identity (a pooled copy handed out again).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Tracks the Object that `ptr` is part of (also through an interface the object implements).
    // A pointer to something that is no Object is held untracked: it reads as itself until reset.
    Ref(T* ptr) : _ptr(ptr) {
        if (ptr == nullptr) {
            return;
        }
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = static_cast<const Object*>(ptr);
        } else if constexpr (std::is_polymorphic_v<T>) {
            object = dynamic_cast<const Object*>(ptr);
        }
        if (object != nullptr) {
            _token = object->Token();
            _generation = _token->generation;
        }
    }
    template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>) Ref(const Ref<U>& other)
        : _ptr(other._ptr), _token(other._token), _generation(other._generation) {}

    T* Get() const {
        if (_token && (_token->object == nullptr || _token->generation != _generation)) {
            return nullptr;
        }
        return _ptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _token.reset();
        _generation = 0;
    }

    // A dynamic cast that keeps tracking the same object; none when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Two references compare by what they read now: every dead reference equals none.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _token;
    std::uint32_t _generation = 0;  // the identity the object had when this Ref was taken
};

}  // namespace engine
