#pragma once
// The primary pointer as the game sees it this frame; the platform fills it in the input phase.

#include "engine/math/Math.h"

namespace engine {

class Input {
public:
    // Pixels, origin bottom-left.
    glm::vec2 Position() const { return _position; }
    bool IsDown() const { return _down; }
    // Pressed / released since the previous frame; each holds for exactly one frame.
    bool WentDown() const { return _wentDown; }
    bool WentUp() const { return _wentUp; }
    // The mouse wheel's turn since the previous frame, in notches: +y away from the user (scroll up),
    // +x to the right. Zero on a touch screen.
    glm::vec2 ScrollDelta() const { return _scrollDelta; }
    void SetScrollDelta(glm::vec2 notches) { _scrollDelta = notches; }

    bool MultiTouchEnabled() const { return _multiTouchEnabled; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouchEnabled = enabled; }

    // The platform's report for the frame that starts now.
    void SetFrameState(glm::vec2 position, bool down, bool wentDown, bool wentUp);
    void Reset();

private:
    glm::vec2 _position{0.0f, 0.0f};
    bool _down = false;
    bool _wentDown = false;
    bool _wentUp = false;
    glm::vec2 _scrollDelta{0.0f};
    bool _multiTouchEnabled = true;
};

}  // namespace engine
