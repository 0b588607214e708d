#pragma once
// How a modal window opens and closes: its object, its show and hide animation, its hold on the board's
// input (free again once the last open window has let go) and the short stop of the UI's taps on opening.

#include "engine/core/Ref.h"
#include "game/board/UILock.h"

namespace engine {
class EventSystem;
class GameObject;
class UITween;
}  // namespace engine

namespace game {

class ModalWindow {
public:
    void SetTween(engine::UITween* tween);
    engine::UITween* Tween() const;
    // The length of the show and hide animation; 0 without one.
    float AnimationDuration() const;

    // Holds the board's input, activates the window and plays the show animation. Opening a window
    // that is already open keeps it open and its animation running.
    void Open(engine::GameObject& window);
    // Plays the hide animation of an open window; returns how long to wait before Closed.
    float PlayHide();
    // After the hide animation: lets go of the board's input and deactivates the window.
    void Closed(engine::GameObject& window);
    // Lets go of the board's input while the window stays up (a result window waiting on a video).
    void ReleaseLock();
    bool IsLockHeld() const { return _uiLock.IsHeld(); }

    // Turns the UI's taps off (so a tap meant for the screen beneath cannot land on the window while it
    // grows) until UnlockTaps, which only turns back on what LockTaps turned off.
    void LockTaps(engine::EventSystem* events);
    void UnlockTaps();

private:
    engine::Ref<engine::UITween> _tween;
    engine::Ref<engine::EventSystem> _lockedEvents;
    UILock _uiLock;
};

}  // namespace game
