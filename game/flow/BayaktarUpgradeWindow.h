#pragma once
// Offers the drone upgrade; the first callback runs after the upgrade was granted and the window closed.

#include <functional>

#include "engine/core/Component.h"

namespace game {

class BayaktarUpgradeWindow : public engine::Component {
public:
    virtual void Show(std::function<void()> onUpgraded, std::function<void()> onClosed);
    bool IsShowing() const { return _isShowing; }
    // The player took the upgrade and the window closed.
    void Grant();

private:
    bool _isShowing = false;
    std::function<void()> _onUpgraded;
    std::function<void()> _onClosed;
};

}  // namespace game
