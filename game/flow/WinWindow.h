#pragma once
// The result window after a battle: shows the reward and reports the wheel's extra coins when left.

#include <functional>

#include "engine/core/Component.h"

namespace game {

class WinWindow : public engine::Component {
public:
    // onLeave gets the extra coins (0 when the player declines or the video fails).
    virtual void Show(bool won, float reward, std::function<void(float)> onLeave);
    bool IsShowing() const { return static_cast<bool>(_onLeave); }
    bool Won() const { return _won; }
    float Reward() const { return _reward; }
    // The player leaves the window with that many extra coins.
    void Leave(float extra);

private:
    bool _won = false;
    float _reward = 0.0f;
    std::function<void(float)> _onLeave;
};

}  // namespace game
