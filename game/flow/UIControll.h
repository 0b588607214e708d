#pragma once
// The entry point of the unit reveal pop-up.

#include <functional>

#include "engine/core/Component.h"

namespace game {

struct Unit;

class UIControll : public engine::Component {
public:
    virtual void ShowNewUnitCallback(const Unit& unit, std::function<void()> onClose);
    const Unit* LastShown() const { return _lastShown; }

private:
    const Unit* _lastShown = nullptr;
};

}  // namespace game
