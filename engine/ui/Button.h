#pragma once
// A tappable control: click listeners added and removed by code, in the order they were added.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Object;

class Button final : public Selectable {
public:
    // Names one added listener; 0 is none.
    using ListenerId = std::uint64_t;

    // Room for the usual one listener, so a window that adds its listeners each time it opens (at a
    // battle's end, say) takes nothing from the heap.
    Button() { _listeners.reserve(1); }

    // The listener runs on every click until it is removed. A listener added while a click is being
    // delivered first runs on the next click.
    ListenerId AddListener(std::function<void()> listener);
    // Also skipped (and dropped) once `owner` is destroyed, so a handler never outlives its component.
    ListenerId AddListener(const Object* owner, std::function<void()> listener);
    // Returns false when the id names no listener of this button (already removed, or 0).
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();
    int ListenerCount() const;

    // Delivers a click to the listeners at once, as a tap would; does nothing unless the button can
    // react. Returns whether it clicked.
    bool Click();
    // Clicks delivered so far, by taps and by Click().
    int ClickCount() const { return _clickCount; }

protected:
    void OnPointerClick() override;

private:
    Event<> _onClick;
    std::vector<std::pair<ListenerId, Subscription>> _listeners;
    ListenerId _nextId = 1;
    int _clickCount = 0;
};

}  // namespace engine
