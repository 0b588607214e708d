/*
 * Ties a window's object, its tween and its hold on the board together. Closing takes two calls:
 * PlayHide starts the animation and returns the seconds to wait, then, after that wait, which is
 * the caller's job, Closed lets go of the board and deactivates the object. The tap lock is
 * separate from both and has its own pair of calls.
 */
#include "game/board/ModalWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITween.h"

namespace game {

void ModalWindow::SetTween(engine::UITween* tween) {
    _tween = tween;
}

engine::UITween* ModalWindow::Tween() const {
    return _tween.Get();
}

float ModalWindow::AnimationDuration() const {
    const engine::UITween* tween = _tween.Get();
    return tween != nullptr ? tween->Duration() : 0.0f;
}

void ModalWindow::Open(engine::GameObject& window) {
    _uiLock.Hold();
    window.SetActive(true);
    engine::UITween* tween = _tween.Get();
    if (tween != nullptr && !tween->IsOpened()) {
        tween->Show();
    }
}

float ModalWindow::PlayHide() {
    engine::UITween* tween = _tween.Get();
    if (tween != nullptr && tween->IsOpened()) {
        tween->Hide();
    }
    // The full length is returned even when no hide was started.
    return AnimationDuration();
}

void ModalWindow::Closed(engine::GameObject& window) {
    _uiLock.Release();
    window.SetActive(false);
}

void ModalWindow::ReleaseLock() {
    _uiLock.Release();
}

void ModalWindow::LockTaps(engine::EventSystem* events) {
    if (events == nullptr) {
        return;
    }
    events->SetEnabled(false);
    _lockedEvents = engine::Ref<engine::EventSystem>(events);
}

void ModalWindow::UnlockTaps() {
    if (engine::EventSystem* events = _lockedEvents.Get()) {
        events->SetEnabled(true);
    }
    // Forgetting the event system makes a second unlock do nothing.
    _lockedEvents = {};
}

}  // namespace game
