#pragma once
// What the touch input can pick up, move with the finger and drop.

#include "engine/math/Math.h"

namespace game {

class IDragable {
public:
    virtual ~IDragable() = default;
    virtual glm::vec3 Positon() const = 0;
    virtual bool CanDrag() const = 0;
    // Every frame while held, with the touch point in world space.
    virtual void Drag(glm::vec3 position) = 0;
    // Once, on release.
    virtual void Magnetize() = 0;
    // Once, instead of Magnetize, when the hold is cut short by the battle's start: back where it was
    // picked up, never sold or merged on the way.
    virtual void ReturnToSell() = 0;
};

}  // namespace game
