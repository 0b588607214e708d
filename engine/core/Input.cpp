/*
 * Takes over one frame's pointer state whole; Reset also turns multi-touch back on.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::SetFrameState(glm::vec2 position, bool down, bool wentDown, bool wentUp) {
    _position = position;
    _down = down;
    _wentDown = wentDown;
    _wentUp = wentUp;
}

void Input::Reset() {
    *this = Input();
}

}  // namespace engine
