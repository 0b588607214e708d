#pragma once
// One step of a sprite's drawing recipe: a filled shape in a part of the sprite, painted over the
// layers before it. Sprites without an image are drawn from such layers (cell frames, flags, icons).

#include "engine/math/Math.h"

namespace engine {

struct SpriteLayer {
    enum class Shape { Rect, RoundedRect, Circle, Star, Triangle };

    Shape shape = Shape::Rect;
    // The area covered, as fractions of the sprite: (left, bottom, right, top), origin bottom-left.
    glm::vec4 area{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 color{1.0f};
    // RoundedRect: corner radius as a fraction of the shorter side.
    float cornerRadius = 0.0f;
    // Above 0, only an outline this thick (a fraction of the shorter side) is painted.
    float lineWidth = 0.0f;
    // Degrees, counter-clockwise about the area's centre (a play mark is a triangle turned -90).
    float rotation = 0.0f;

    bool operator==(const SpriteLayer&) const = default;
};

}  // namespace engine
