/*
 * Calls a list of handlers one after another on the caller's stack. The outer class forwards to a
 * shared core that owns the slots, and a Subscription is given a weak pointer to that core plus a
 * slot id, so holding one does not keep the core alive. Removal takes two steps: a slot is first
 * marked, then erased once no invoke is running. That is what lets a handler unsubscribe, clear or
 * invoke the same event from inside its own call.
 */
#pragma once
// A multicast, synchronous notification with no return value (static members for the game's events).

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/EventRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {

template <class... Args>
class Event final : public EventBase {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    ~Event() override = default;

    Subscription Subscribe(Handler handler) { return _core->Add(std::move(handler), nullptr); }
    // The handler is skipped (and dropped) once `owner` is destroyed.
    Subscription Subscribe(const Object* owner, Handler handler) {
        // A null owner gives the handler no lifetime to follow, so it stays until it is
        // unsubscribed or cleared. Otherwise the slot shares the owner's token, which can still be
        // asked about the object after the object is gone.
        return _core->Add(std::move(handler), owner != nullptr ? owner->Token() : nullptr);
    }
    template <class T>
    Subscription Subscribe(T* target, void (T::*method)(Args...)) {
        const Object* owner = nullptr;
        // Only a target derived from Object has a token to check. For other types the owner stays
        // null, and the caller must end the subscription before the target dies, because the
        // lambda below holds a bare pointer.
        if constexpr (std::is_base_of_v<Object, T>) {
            owner = target;
        }
        return Subscribe(owner, [target, method](Args... args) { (target->*method)(args...); });
    }

    // Calls every handler subscribed when the call began, in subscription order. Handlers may subscribe
    // and unsubscribe meanwhile: those added are first called by the next invoke.
    void Invoke(Args... args) {
        std::shared_ptr<Core> core = _core;  // a handler may destroy the event's owner
        core->Invoke(args...);
    }
    void Clear() override { _core->Clear(); }
    std::size_t HandlerCount() const { return _core->Count(); }
    // Visits the owner of every handler that would be called now, in the order Invoke calls them.
    template <class F>
    void ForEachOwner(F&& visit) const {
        _core->ForEachOwner(visit);
    }

private:
    struct Slot {
        std::uint64_t id = 0;
        Handler handler;
        std::shared_ptr<LifeToken> owner;
        bool removed = false;
    };

    // Must be held by a shared_ptr, as Event's constructor arranges: Add calls shared_from_this,
    // which throws without one.
    class Core final : public ISubscriptionSource, public std::enable_shared_from_this<Core> {
    public:
        Subscription Add(Handler handler, std::shared_ptr<LifeToken> owner) {
            // Ids start at 1 and are not reused, so an old Subscription cannot match a slot added
            // later.
            const std::uint64_t id = _nextId++;
            _slots.push_back(Slot{id, std::move(handler), std::move(owner), false});
            return Subscription(std::weak_ptr<ISubscriptionSource>(this->shared_from_this()), id);
        }

        void Invoke(Args&... args) {
            ++_invokeDepth;
            // Fixed before the first call: with two slots, a handler that subscribes a third makes
            // the size 3, but the loop still ends after the second.
            const std::size_t count = _slots.size();
            for (std::size_t i = 0; i < count && i < _slots.size(); ++i) {
                Slot& slot = _slots[i];  // a deque keeps slots in place while handlers subscribe
                if (slot.removed) {
                    continue;
                }
                // A destroyed owner is noticed here, lazily; the slot is only marked, and Compact
                // erases it after the loop.
                if (slot.owner && slot.owner->object == nullptr) {
                    slot.removed = true;
                    _dirty = true;
                    continue;
                }
                // Passed as lvalues, so a handler taking a parameter by value gets its own copy
                // and cannot move it away from the handlers after it.
                slot.handler(args...);
            }
            --_invokeDepth;
            Compact();
        }

        void Unsubscribe(std::uint64_t id) override {
            for (Slot& slot : _slots) {
                if (slot.id == id) {
                    slot.removed = true;
                    _dirty = true;
                    break;
                }
            }
            Compact();
        }

        bool IsSubscribed(std::uint64_t id) const override {
            return std::any_of(_slots.begin(), _slots.end(),
                               [id](const Slot& slot) { return slot.id == id && !slot.removed; });
        }

        void Clear() {
            for (Slot& slot : _slots) {
                slot.removed = true;
            }
            _dirty = true;
            Compact();
        }

        template <class F>
        void ForEachOwner(F& visit) const {
            for (const Slot& slot : _slots) {
                // Handlers without an owner are passed over, and an owner with two handlers is
                // visited twice.
                if (!slot.removed && slot.owner && slot.owner->object != nullptr) {
                    visit(*slot.owner->object);
                }
            }
        }

        std::size_t Count() const {
            return static_cast<std::size_t>(std::count_if(_slots.begin(), _slots.end(), [](const Slot& slot) {
                return !slot.removed && !(slot.owner && slot.owner->object == nullptr);
            }));
        }

    private:
        // Erasing during an invoke would shift the slots under the loop and could destroy the
        // handler that is running. With nested invokes the inner one drops the depth from 2 to 1
        // and returns here without erasing; the outer one reaches 0 and does the work.
        void Compact() {
            if (_invokeDepth > 0 || !_dirty) {
                return;
            }
            std::erase_if(_slots, [](const Slot& slot) { return slot.removed; });
            _dirty = false;
        }

        std::deque<Slot> _slots;
        std::uint64_t _nextId = 1;
        int _invokeDepth = 0;
        bool _dirty = false;
    };

    std::shared_ptr<Core> _core;
};

}  // namespace engine
