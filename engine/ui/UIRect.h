#pragma once
// An axis-aligned rectangle on the UI plane: canvas units or screen pixels, origin bottom-left, y up.

#include "engine/math/Math.h"

namespace engine {

struct UIRect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // bottom edge
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a tap on the border of two touching buttons is not lost; an empty rect (an
    // element scaled shut) contains nothing.
    bool Contains(glm::vec2 point) const {
        return width > 0.0f && height > 0.0f && point.x >= x && point.x <= x + width && point.y >= y &&
               point.y <= y + height;
    }
    static UIRect FromCorners(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 lo = glm::min(a, b);
        const glm::vec2 hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    bool operator==(const UIRect&) const = default;
};

}  // namespace engine
