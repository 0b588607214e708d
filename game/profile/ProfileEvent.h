/*
 * Keeps handlers in a shared map keyed by a rising id, which gives the subscription order when the
 * map is walked. Subscribe returns a move-only token that must be kept, because its destruction
 * removes the handler. The token holds the map only weakly, so it may outlive the event, and
 * Invoke walks a copy while checking the live map.
 */
#pragma once
// A small multicast event for the profile's static notifications; handlers run in subscription order.

#include <functional>
#include <map>
#include <memory>

namespace game {

template <typename... Args>
class ProfileEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Unsubscribes when reset or destroyed.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<std::map<int, Handler>> handlers, int id)
            : _handlers(std::move(handlers)), _id(id) {}
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                // Drops the handler this token held before, which would otherwise stay subscribed
                // with no owner.
                Reset();
                _handlers = std::move(other._handlers);
                _id = other._id;
                other._handlers.reset();
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }

        void Reset() {
            if (auto handlers = _handlers.lock()) {
                handlers->erase(_id);
            }
            _handlers.reset();
        }

    private:
        std::weak_ptr<std::map<int, Handler>> _handlers;
        int _id = 0;
    };

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        int id = ++_nextId;
        _handlers->emplace(id, std::move(handler));
        return Subscription(_handlers, id);
    }

    void Invoke(Args... args) const {
        // A copy, so a handler may unsubscribe itself or others while the event runs.
        auto handlers = *_handlers;
        for (auto& [id, handler] : handlers) {
            // A handler removed during this run is skipped; one added during it is not in the copy
            // and waits for the next Invoke.
            if (_handlers->count(id) != 0) {
                handler(args...);
            }
        }
    }

    int HandlerCount() const { return static_cast<int>(_handlers->size()); }

private:
    std::shared_ptr<std::map<int, Handler>> _handlers = std::make_shared<std::map<int, Handler>>();
    int _nextId = 0;
};

}  // namespace game
