/*
 * Checks how a sprite's size becomes the texel size of its painted picture, and how a batch of
 * pictures painted ahead is handed out. A picture goes to a caller whose sprite still matches what
 * was painted, and one take uses it up.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/PaintedSprites.h"

namespace {

engine::Sprite Square(glm::vec2 size) {
    engine::Sprite sprite;
    sprite.name = "square";
    sprite.size = size;
    engine::SpriteLayer layer;
    layer.color = {1.0f, 0.0f, 0.0f, 1.0f};
    sprite.recipe = {layer};
    return sprite;
}

TEST(PaintedSprites, PaintsAtPowersOfTwoNoSideAboveTheLimit) {
    struct Case {
        glm::vec2 size;
        glm::ivec2 texels;
    };
    // The third case scales by 256/600 first, which gives 256 x 51.2, and then rounds the short
    // side up to 64.
    const Case cases[] = {
        {{100.0f, 100.0f}, {128, 128}},  // rounded up
        {{256.0f, 64.0f}, {256, 64}},    // already powers of two
        {{600.0f, 120.0f}, {256, 64}},   // scaled to the limit first, keeping its shape
        {{1.0f, 1.0f}, {2, 2}},          // a chain below even the smallest
    };
    for (const Case& c : cases) {
        const engine::Sprite sprite = Square(c.size);
        EXPECT_EQ(engine::PaintedSprites::TexelsFor(sprite), c.texels) << c.size.x << "x" << c.size.y;
        const engine::MipChain chain = engine::PaintedSprites::Paint(sprite);
        ASSERT_FALSE(chain.levels.empty());
        EXPECT_EQ(chain.levels.front().width, c.texels.x);
        EXPECT_EQ(chain.levels.front().height, c.texels.y);
        // The product is 1 only when both sides are 1, so the chain must run all the way down.
        EXPECT_EQ(chain.levels.back().width * chain.levels.back().height, 1);
    }
}

TEST(PaintedSprites, HandsOverOnlyThePictureOfTheSameSpriteAndOnlyOnce) {
    const engine::Sprite sprite = Square({100.0f, 50.0f});
    engine::Sprite other = sprite;
    other.name = "other";
    engine::Sprite repainted = sprite;
    repainted.recipe.front().color = {0.0f, 0.0f, 1.0f, 1.0f};
    engine::Sprite resized = sprite;
    resized.size = {300.0f, 50.0f};

    // The third sprite is also named "square". Had it replaced the first, the take below would
    // find a 4 x 4 picture and fail.
    engine::PaintedSprites painted = engine::PaintedSprites::PaintAll({sprite, other, Square({4.0f, 4.0f})});
    EXPECT_EQ(painted.Count(), 2u);  // the repeated name keeps the first
    const auto chain = painted.Take(sprite);
    ASSERT_TRUE(chain.has_value());
    EXPECT_EQ(chain->levels.front().pixels, engine::PaintedSprites::Paint(sprite).levels.front().pixels);
    EXPECT_FALSE(painted.Take(sprite).has_value());

    for (const engine::Sprite& changed : {repainted, resized}) {
        // Each changed sprite gets a fresh batch, so an empty answer comes from its colour or size
        // and not from an earlier take.
        engine::PaintedSprites again = engine::PaintedSprites::PaintAll({sprite});
        EXPECT_FALSE(again.Take(changed).has_value());
    }
}

}  // namespace
