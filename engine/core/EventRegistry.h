#pragma once
// Knows every live event so a shutting-down engine can drop the handlers left on the game's static events.

#include <vector>

namespace engine {

class EventBase {
public:
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    virtual void Clear() = 0;

protected:
    EventBase();
    virtual ~EventBase();
};

class EventRegistry {
public:
    // Clears every live event (the engine calls it when it shuts down).
    static void ClearAll();
    static void Add(EventBase* event);
    static void Remove(EventBase* event);

private:
    static std::vector<EventBase*>& Events();
};

}  // namespace engine
