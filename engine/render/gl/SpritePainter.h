#pragma once
// Paints a sprite's recipe of shapes into RGBA pixels with smooth edges: the game's cell frames,
// buttons, flags and icons are drawn this way instead of being loaded from image files.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/SpriteLayer.h"

namespace engine {

struct PaintedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first, as GL textures are laid out
};

// Transparent where no layer paints; a sprite without layers is plain white.
PaintedImage PaintLayers(const std::vector<SpriteLayer>& layers, glm::ivec2 size);

}  // namespace engine
