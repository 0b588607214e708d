#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/BattleUnit.h"
#include "game/combat/StatusBar.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::PixelBox;

// A digit's ink as a coarse grid over the ink's own bounding box, so that a badge's clock digit and a
// label's typeface digit compare whatever their size and place on screen.
constexpr int GridWidth = 6;
constexpr int GridHeight = 10;
using Glyph = std::array<float, GridWidth * GridHeight>;

float Lightness(glm::u8vec4 pixel) {
    return (0.3f * pixel.r + 0.59f * pixel.g + 0.11f * pixel.b) / 255.0f;
}

// The light pixels of the box that `inside` accepts (lighter than halfway from its darkest to its
// lightest), spread over the grid.
template <class Inside>
Glyph InkOf(const engine::FrameImage& frame, PixelBox box, Inside inside) {
    box = box.ClippedTo(frame);
    float darkest = 1.0f, lightest = 0.0f;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (inside(x, y)) {
                darkest = std::min(darkest, Lightness(frame.Pixel(x, y)));
                lightest = std::max(lightest, Lightness(frame.Pixel(x, y)));
            }
        }
    }
    std::vector<glm::ivec2> ink;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (inside(x, y) && Lightness(frame.Pixel(x, y)) > (darkest + lightest) / 2.0f) {
                ink.push_back({x, y});
            }
        }
    }
    Glyph glyph{};
    if (ink.empty()) {
        return glyph;
    }
    glm::ivec2 low = ink.front(), high = ink.front();
    for (const glm::ivec2& p : ink) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec2 span = glm::vec2(high - low + 1);
    for (const glm::ivec2& p : ink) {
        // Rows of the frame count from the top, as the grid's do.
        const int column = std::min(GridWidth - 1, static_cast<int>((p.x - low.x) / span.x * GridWidth));
        const int row = std::min(GridHeight - 1, static_cast<int>((p.y - low.y) / span.y * GridHeight));
        glyph[static_cast<size_t>(row * GridWidth + column)] += 1.0f;
    }
    return glyph;
}

Glyph Mirrored(const Glyph& glyph) {
    Glyph mirrored{};
    for (int row = 0; row < GridHeight; ++row) {
        for (int column = 0; column < GridWidth; ++column) {
            mirrored[static_cast<size_t>(row * GridWidth + column)] =
                glyph[static_cast<size_t>(row * GridWidth + GridWidth - 1 - column)];
        }
    }
    return mirrored;
}

// Pearson correlation of the two grids: 1 for the same shape.
float Likeness(const Glyph& a, const Glyph& b) {
    float meanA = 0.0f, meanB = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) {
        meanA += a[i] / static_cast<float>(a.size());
        meanB += b[i] / static_cast<float>(b.size());
    }
    float ab = 0.0f, aa = 0.0f, bb = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0.0f && bb > 0.0f ? ab / std::sqrt(aa * bb) : 0.0f;
}

class StageBadge : public test_desktop::DesktopSceneFixture {};

// Each stage's digit on its badge, where the game's camera sees it over a unit, reads as the same
// digit set by the label path (white on dark, like the badge), and not as its mirror image.
TEST_F(StageBadge, EveryDigitReadsTheRightWayRoundLikeTheSameDigitInALabel) {
    // Past the tutorial, whose backdrop would dim the board.
    game::User::SetTutorStage(-1);
    Capture(30);
    FreezeGameTime();
    game::BattleUnit* unit = One<game::BattleUnit>();
    ASSERT_NE(unit, nullptr) << "the starting unit";
    engine::SpriteRenderer* badge = unit->HealthBar()->StageBadge();
    ASSERT_NE(badge, nullptr);
    // The badge as the game draws it, only larger, so that its digit spans enough pixels to compare.
    badge->SetSize(glm::vec2(game::StatusBar::BadgeSize * 6.0f));

    engine::Scene& scene = engine->GetScene();
    engine::GameObject* canvas = scene.CreateGameObject("DigitCanvas");
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(50);
    engine::GameObject* panel = scene.CreateGameObject("DigitPanel", &canvas->GetTransform());
    engine::RectTransform& panelRect = engine::RectTransform::Ensure(*panel);
    panelRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    panelRect.SetAnchoredPosition({0.0f, 250.0f});
    panelRect.SetSizeDelta({300.0f, 300.0f});
    panel->AddComponent<engine::Image>()->SetColor(content->Art().palette.badge);
    engine::GameObject* text = scene.CreateGameObject("Digit", &panel->GetTransform());
    engine::RectTransform& textRect = engine::RectTransform::Ensure(*text);
    textRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    textRect.SetSizeDelta({0.0f, 0.0f});
    auto* label = text->AddComponent<engine::Label>();
    label->SetFontSize(200.0f);
    label->SetColor(content->Art().palette.badgeDigit);
    label->SetAlignment(engine::Label::Alignment::Center);

    const engine::RenderAssets& assets = engine::RenderAssets::Of(*engine);
    for (int digit = 2; digit <= 7; ++digit) {
        badge->SetSprite(assets.FindSprite(game::StatusBar::BadgeSpritePrefix + std::to_string(digit)));
        ASSERT_NE(badge->GetSprite(), nullptr) << digit;
        label->SetText(std::to_string(digit));
        const engine::FrameImage frame = Capture(1);
        Keep(frame, "badge_" + std::to_string(digit) + ".png");

        // The badge's ink inside its rim: the disc's middle, where it stands on screen.
        const glm::vec4 rect = badge->LocalRect();
        const glm::mat4 toWorld = badge->LocalToWorld();
        const auto pixel = [&](float u, float v) {
            const glm::vec4 local(rect.x + u * (rect.z - rect.x), rect.y + v * (rect.w - rect.y), 0.0f, 1.0f);
            return PixelOf(glm::vec3(toWorld * local));
        };
        const auto middle = pixel(0.5f, 0.5f);
        const auto edge = pixel(1.0f, 0.5f);
        ASSERT_TRUE(middle.has_value() && edge.has_value());
        const float radius = glm::length(glm::vec2(*edge - *middle));
        ASSERT_GT(radius, 20.0f) << "the badge is too small to read on screen";
        const auto insideRim = [&](int x, int y) {
            return glm::length(glm::vec2(x, y) - glm::vec2(*middle)) < 0.8f * radius;
        };
        const Glyph drawn = InkOf(frame, PixelBox::Around(*middle, static_cast<int>(radius)), insideRim);
        const Glyph typed = InkOf(frame, BoxOf("DigitPanel", frame.height), [](int, int) { return true; });

        const float right = Likeness(drawn, typed);
        const float mirrored = Likeness(drawn, Mirrored(typed));
        EXPECT_GT(right, 0.3f) << digit << " does not look like itself";
        EXPECT_GT(right, mirrored + 0.1f)
            << digit << " reads mirror-image (" << right << " against " << mirrored << " for its mirror)";
    }
}

}  // namespace
