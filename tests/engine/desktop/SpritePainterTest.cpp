#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/gl/SpritePainter.h"

namespace {

using engine::SpriteLayer;

constexpr int Side = 200;

int Alpha(const engine::PaintedImage& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      3];
}

// A long thin shape across the middle of a square sprite, and the same shape upright: once given as an
// upright area, once as the flat area turned a quarter. Painted shapes keep only to the pixels they can
// reach, and a turned shape finds those another way than an upright one, so both must agree to the
// last faint pixel of their soft edges.
struct Case {
    const char* name;
    SpriteLayer::Shape shape;
    float cornerRadius;
    float lineWidth;
};

class SpritePainterTest : public testing::TestWithParam<Case> {};

TEST_P(SpritePainterTest, AShapeTurnedAQuarterPaintsAsTheSameShapeStoodUp) {
    SpriteLayer flat;
    flat.shape = GetParam().shape;
    flat.cornerRadius = GetParam().cornerRadius;
    flat.lineWidth = GetParam().lineWidth;
    flat.color = {0.2f, 0.6f, 0.9f, 1.0f};
    flat.area = {0.25f, 0.49f, 0.75f, 0.51f};
    flat.rotation = 90.0f;
    SpriteLayer upright = flat;
    upright.area = {0.49f, 0.25f, 0.51f, 0.75f};
    upright.rotation = 0.0f;

    const engine::PaintedImage turned = engine::PaintLayers({flat}, {Side, Side});
    const engine::PaintedImage stood = engine::PaintLayers({upright}, {Side, Side});
    int worst = 0;
    int reach = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            worst = std::max(worst, std::abs(Alpha(turned, x, y) - Alpha(stood, x, y)));
            if (Alpha(stood, x, y) > 0) {
                reach = std::max(reach, y);
            }
        }
    }
    // A quarter turn in floats is off by a hair, never by a visible step.
    EXPECT_LE(worst, 1) << GetParam().name;
    EXPECT_GE(reach, 149) << GetParam().name << " lost its end";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpritePainterTest,
                         testing::Values(Case{"Rect", SpriteLayer::Shape::Rect, 0.0f, 0.0f},
                                         Case{"RoundedRect", SpriteLayer::Shape::RoundedRect, 0.5f, 0.0f},
                                         Case{"Ellipse", SpriteLayer::Shape::Circle, 0.0f, 0.0f},
                                         Case{"EllipseOutline", SpriteLayer::Shape::Circle, 0.0f, 0.2f}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// An ellipse's edge fades over half a pixel of its own squashed distance, which along a long thin
// ellipse's axis is many pixels: its tips show well past the area it was given.
TEST(SpritePainter, AThinEllipseKeepsItsFaintTips) {
    SpriteLayer ellipse;
    ellipse.shape = SpriteLayer::Shape::Circle;
    ellipse.area = {0.25f, 0.49f, 0.75f, 0.51f};
    const engine::PaintedImage image = engine::PaintLayers({ellipse}, {Side, Side});
    int farthest = 0;
    for (int x = 0; x < Side; ++x) {
        if (Alpha(image, x, Side / 2) > 0) {
            farthest = x;
        }
    }
    EXPECT_GT(farthest, 155);  // the area ends at pixel 150
}

}  // namespace
