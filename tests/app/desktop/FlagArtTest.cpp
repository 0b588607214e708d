/*
 * Checks flag painting against the nations' declared stripe colours. The content is loaded, its
 * flags are registered as sprites, and each sprite's recipe is painted into an image from which
 * one pixel per stripe is compared. Registration has to come before the sprite lookup.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/gl/SpritePainter.h"
#include "game/content/ContentLoader.h"
#include "game/content/Nation.h"
#include "game/scene/GameArt.h"

namespace {

// Every nation's flag is painted with its stripes in order, the first at the top or the left.
TEST(FlagArt, StripesInTheirOrderForEveryNation) {
    auto loaded = game::LoadContent(MF_ASSETS_DIR);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    engine::Engine engine;
    engine::RenderAssets& assets = engine::RenderAssets::Of(engine);
    game::GameArt::RegisterFlags(*loaded.content, assets);
    ASSERT_FALSE(loaded.content->Nations().empty());
    for (const game::Nation& nation : loaded.content->Nations()) {
        const auto sprite = assets.FindSprite(nation.Sprite);
        ASSERT_NE(sprite, nullptr) << nation.Sprite;
        const engine::PaintedImage image = engine::PaintLayers(sprite->recipe, glm::ivec2(sprite->size));
        const auto count = static_cast<int>(nation.flag.colors.size());
        for (int i = 0; i < count; ++i) {
            // Along the stripe, away from the middle where an emblem may sit and from the frame.
            const float along = 0.12f;
            // The middle of stripe i as a share of the flag: three stripes are sampled at 1/6, 1/2
            // and 5/6, well away from their borders.
            const float across = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            const bool horizontal = nation.flag.direction == game::Nation::Flag::Direction::Horizontal;
            const int x = static_cast<int>((horizontal ? along : across) * static_cast<float>(image.width));
            const int rowFromTop =
                static_cast<int>((horizontal ? across : along) * static_cast<float>(image.height));
            // In an image 90 rows high, the first of three horizontal stripes is sampled 15 rows
            // from the top, which is stored row 74.
            const int y = image.height - 1 - rowFromTop;  // painted images are bottom row first
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            const glm::vec3 painted(image.rgba[at] / 255.0f, image.rgba[at + 1] / 255.0f,
                                    image.rgba[at + 2] / 255.0f);
            // Colours are compared by distance in RGB on a 0 to 1 scale, which leaves room for
            // rounding to bytes.
            EXPECT_LT(glm::length(painted - nation.flag.colors[static_cast<std::size_t>(i)]), 0.05f)
                << nation.Sprite << " stripe " << i;
        }
    }
}

}  // namespace
