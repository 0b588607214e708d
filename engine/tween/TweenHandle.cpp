/*
 * Passes calls on a handle to the slot it names in its manager by index and generation. Each
 * option first checks that the manager still exists and the tween is active, then writes into the
 * slot and returns the same handle for chaining. On an ended tween the options change nothing.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

TweenHandle::TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
    : _manager(manager), _index(index), _generation(generation) {}

bool TweenHandle::IsActive() const {
    TweenManager* manager = _manager.Get();
    return manager != nullptr && manager->IsActive(*this);
}

void TweenHandle::Kill(bool complete) {
    if (TweenManager* manager = _manager.Get()) {
        manager->Kill(*this, complete);
    }
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // IsActive has to come first: Find gives null for a retired slot, so only an active tween's
    // result can be dereferenced unchecked.
    if (TweenManager* manager = _manager.Get(); manager != nullptr && manager->IsActive(*this)) {
        manager->Find(*this)->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenManager* manager = _manager.Get(); manager != nullptr && manager->IsActive(*this)) {
        manager->Find(*this)->delay = std::max(0.0f, seconds);
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenManager* manager = _manager.Get(); manager != nullptr && manager->IsActive(*this)) {
        auto* tween = manager->Find(*this);
        // Any negative count is stored as -1, which Update treats as endless; 0 becomes 1, so
        // SetLoops(0) still plays once.
        tween->loops = loops < 0 ? -1 : std::max(1, loops);
        tween->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenManager* manager = _manager.Get(); manager != nullptr && manager->IsActive(*this)) {
        manager->Find(*this)->onComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    if (TweenManager* manager = _manager.Get(); manager != nullptr && manager->IsActive(*this)) {
        manager->Find(*this)->realTime = realTime;
    }
    return *this;
}

}  // namespace engine
