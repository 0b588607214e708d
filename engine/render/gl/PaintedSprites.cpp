/*
 * Turns sprite recipes into mip-chained pictures on the CPU and holds them by sprite name until
 * each is collected. PaintAll fills the map and Take empties it one entry at a time. Both rely on
 * TexelsFor, so a picture is matched by the same measure it was painted with.
 */
#include "engine/render/gl/PaintedSprites.h"

#include <algorithm>
#include <bit>

#include "engine/render/gl/SpritePainter.h"

namespace engine {

namespace {

int PowerOfTwoAbove(int side) {
    // At least 2, so every painted sprite has a mip chain below its full size.
    return static_cast<int>(
        std::bit_ceil(static_cast<unsigned>(std::clamp(side, 2, PaintedSprites::MaxSide))));
}

}  // namespace

glm::ivec2 PaintedSprites::TexelsFor(const Sprite& sprite) {
    const float longest = std::max({sprite.size.x, sprite.size.y, 1.0f});
    // Shrinks both sides alike and never enlarges: 300x100 scales to 256x85, then rounds up to
    // 256x128.
    const float scale = std::min(1.0f, static_cast<float>(MaxSide) / longest);
    const glm::ivec2 texels = glm::max(glm::ivec2(glm::round(sprite.size * scale)), glm::ivec2(1));
    return {PowerOfTwoAbove(texels.x), PowerOfTwoAbove(texels.y)};
}

MipChain PaintedSprites::Paint(const Sprite& sprite) {
    PaintedImage image = PaintLayers(sprite.recipe, TexelsFor(sprite));
    return BuildMipChain(4, image.width, image.height, std::move(image.rgba));
}

PaintedSprites PaintedSprites::PaintAll(const std::vector<Sprite>& sprites) {
    PaintedSprites painted;
    for (const Sprite& sprite : sprites) {
        if (sprite.recipe.empty() || painted._painted.contains(sprite.name)) {
            continue;
        }
        painted._painted.emplace(sprite.name, Painted{sprite, Paint(sprite)});
    }
    return painted;
}

std::optional<MipChain> PaintedSprites::Take(const Sprite& sprite) {
    auto found = _painted.find(sprite.name);
    if (found == _painted.end()) {
        return std::nullopt;
    }
    const Sprite& made = found->second.sprite;
    std::optional<MipChain> chain;
    // Texel sizes are compared, not sprite sizes: 100x60 and 120x50 both paint at 128x64.
    if (made.recipe == sprite.recipe && TexelsFor(made) == TexelsFor(sprite)) {
        chain = std::move(found->second.chain);
    }
    // A mismatched picture is dropped too; made refers into this entry and dies with it.
    _painted.erase(found);
    return chain;
}

}  // namespace engine
