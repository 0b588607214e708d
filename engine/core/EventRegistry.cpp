/*
 * Events add themselves on construction and remove themselves on destruction, so ClearAll reaches
 * those alive at that moment.
 */
#include "engine/core/EventRegistry.h"

#include <algorithm>

namespace engine {

EventBase::EventBase() {
    EventRegistry::Add(this);
}

EventBase::~EventBase() {
    EventRegistry::Remove(this);
}

std::vector<EventBase*>& EventRegistry::Events() {
    // Built on first use, so a static event in another source file can register during static
    // initialization.
    static std::vector<EventBase*> events;
    return events;
}

void EventRegistry::Add(EventBase* event) {
    Events().push_back(event);
}

void EventRegistry::Remove(EventBase* event) {
    auto& events = Events();
    // Searched from the newest end; next(it).base() below turns the reverse iterator into the
    // forward one for the same element.
    auto it = std::find(events.rbegin(), events.rend(), event);
    if (it != events.rend()) {
        events.erase(std::next(it).base());
    }
}

void EventRegistry::ClearAll() {
    // Clearing runs no game code, so the list cannot change meanwhile.
    for (EventBase* event : Events()) {
        event->Clear();
    }
}

}  // namespace engine
