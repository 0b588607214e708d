#pragma once
// A named 2D picture for sprite renderers and UI images: its size in pixels, pivot and border, and
// where its pixels come from (an image file by name, or a recipe of painted layers).

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/SpriteLayer.h"

namespace engine {

struct Sprite {
    // Pixels in the world unit, for renderers drawing the sprite at its own size.
    static constexpr float DefaultPixelsPerUnit = 100.0f;

    std::string name{};
    glm::vec2 size{100.0f, 100.0f};  // pixels
    // The point the sprite hangs on, as fractions of its size from the bottom-left.
    glm::vec2 pivot{0.5f, 0.5f};
    // Pixels kept unstretched at each edge when drawn nine-sliced: (left, bottom, right, top).
    glm::vec4 border{0.0f};
    float pixelsPerUnit = DefaultPixelsPerUnit;
    // An image in the assets by name; empty when the sprite is painted from `recipe`.
    std::string image{};
    std::vector<SpriteLayer> recipe{};

    // Size in world units at its own size.
    glm::vec2 WorldSize() const { return pixelsPerUnit > 0.0f ? size / pixelsPerUnit : size; }
};

}  // namespace engine
