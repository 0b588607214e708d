#pragma once
// The one look every window and HUD control shares: shaded rounded buttons and panels tinted by their
// colour, the display face for titles, a coin before every amount of money.

#include "engine/math/Math.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

struct UiStyle {
    // The font name of titles and big captions; body text uses the default face.
    static constexpr const char* TitleFont = "title";

    static constexpr glm::vec4 Dimmer{0.0f, 0.0f, 0.0f, 0.7f};
    static constexpr glm::vec4 Panel{0.16f, 0.2f, 0.28f, 1.0f};
    static constexpr glm::vec4 Accept{0.22f, 0.68f, 0.3f, 1.0f};
    static constexpr glm::vec4 Plain{0.36f, 0.42f, 0.54f, 1.0f};
    static constexpr glm::vec4 Gold{0.98f, 0.72f, 0.16f, 1.0f};
    static constexpr glm::vec4 Ink{0.1f, 0.12f, 0.16f, 1.0f};

    static void AsButton(engine::Image& image, glm::vec4 color);
    static void AsPanel(engine::Image& image, glm::vec4 color = Panel);
    static void AsTitle(engine::Label& label);
    // The amount reads with a coin before it.
    static void AsMoney(engine::Label& label);
};

}  // namespace game
