#pragma once
// The one look every window and HUD control shares: shaded rounded buttons and panels tinted by their
// colour (from the art's palette), the display face for titles, a coin before every amount of money.

#include "engine/math/Math.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

struct UiStyle {
    // The font name of titles and big captions; body text uses the default face.
    static constexpr const char* TitleFont = "title";
    // Titles and amounts are rimmed in near-black, so white text reads on gold, green and snow alike.
    static constexpr glm::vec4 OutlineColor{0.06f, 0.07f, 0.1f, 1.0f};
    static constexpr float OutlineWidth = 4.0f;

    static void AsButton(engine::Image& image, glm::vec4 color);
    static void AsPanel(engine::Image& image, glm::vec4 color);
    static void AsTitle(engine::Label& label);
    // The amount reads with a coin before it.
    static void AsMoney(engine::Label& label);
};

}  // namespace game
