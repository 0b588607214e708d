/*
 * Holds click handlers on an event and pairs each Subscription with an id, while taps and Click()
 * both end in OnPointerClick.
 */
#include "engine/ui/Button.h"

#include <algorithm>

namespace engine {

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    return AddListener(nullptr, std::move(listener));
}

Button::ListenerId Button::AddListener(const Object* owner, std::function<void()> listener) {
    // An empty function gets 0, which no listener can have because ids start at 1.
    if (!listener) {
        return 0;
    }
    const ListenerId id = _nextId++;
    _listeners.emplace_back(id, _onClick.Subscribe(owner, std::move(listener)));
    return id;
}

bool Button::RemoveListener(ListenerId id) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == _listeners.end()) {
        return false;
    }
    _listeners.erase(it);  // the Subscription unsubscribes as it goes
    return true;
}

void Button::RemoveAllListeners() {
    _listeners.clear();
}

int Button::ListenerCount() const {
    // Asks the event, since _listeners keeps an entry until it is removed by code, even when its
    // owner is gone.
    return static_cast<int>(_onClick.HandlerCount());
}

bool Button::Click() {
    if (!CanReact()) {
        return false;
    }
    OnPointerClick();
    return true;
}

void Button::OnPointerClick() {
    // Counted first, so a handler reading ClickCount() already sees this click.
    ++_clickCount;
    _onClick.Invoke();
}

}  // namespace engine
