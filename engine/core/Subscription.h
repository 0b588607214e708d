#pragma once
// The token a subscription returns: the handler stays subscribed while the token lives and is not reset.

#include <cstdint>
#include <memory>

namespace engine {

// What a Subscription unsubscribes from (an event's handler list).
class ISubscriptionSource {
public:
    virtual ~ISubscriptionSource() = default;
    virtual void Unsubscribe(std::uint64_t id) = 0;
    virtual bool IsSubscribed(std::uint64_t id) const = 0;
};

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ISubscriptionSource> source, std::uint64_t id)
        : _source(std::move(source)), _id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    // Unsubscribes; safe to call twice and after the event itself is gone.
    void Reset();
    bool IsSubscribed() const;

private:
    std::weak_ptr<ISubscriptionSource> _source;
    std::uint64_t _id = 0;
};

}  // namespace engine
