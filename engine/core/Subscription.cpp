/*
 * Ties a handler to one token at a time through a weak pointer and an id, so the token can outlive
 * its source.
 */
#include "engine/core/Subscription.h"

#include <utility>

namespace engine {

Subscription::Subscription(Subscription&& other) noexcept
    : _source(std::move(other._source)), _id(std::exchange(other._id, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the subscription held so far, which would otherwise stay with no token to end it.
        Reset();
        _source = std::move(other._source);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void Subscription::Reset() {
    if (auto source = _source.lock()) {
        source->Unsubscribe(_id);
    }
    _source.reset();
    _id = 0;
}

bool Subscription::IsSubscribed() const {
    auto source = _source.lock();
    return source && source->IsSubscribed(_id);
}

}  // namespace engine
