#pragma once
// Sprites painted ahead of their first draw, each with its mip chain, so that painting stays off the
// first frame: made without a GL context (on another thread while the window opens), then handed to
// the texture cache, which uploads a sprite's picture from here when its recipe and size still match.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/gl/GlMipmaps.h"

namespace engine {

class PaintedSprites {
public:
    // Longest side a painted sprite gets, in texels.
    static constexpr int MaxSide = 256;

    // The texels a sprite is painted at: its size, no side above MaxSide, each side rounded up to a
    // power of two (a software GL builds another shader for a texture of another kind of size).
    static glm::ivec2 TexelsFor(const Sprite& sprite);
    // The sprite's recipe painted at TexelsFor, with its mip chain.
    static MipChain Paint(const Sprite& sprite);

    // Paints every sprite that has a recipe; the first of a repeated name is the one kept.
    static PaintedSprites PaintAll(const std::vector<Sprite>& sprites);

    // The picture painted for this very sprite (name, size and recipe), handed over once; none when it
    // was not painted ahead.
    std::optional<MipChain> Take(const Sprite& sprite);
    std::size_t Count() const { return _painted.size(); }

private:
    struct Painted {
        Sprite sprite;
        MipChain chain;
    };
    std::unordered_map<std::string, Painted> _painted;
};

}  // namespace engine
