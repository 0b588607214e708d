#pragma once
// One nation icon row: the flag sprite for a nation and how the renderer paints it as stripes.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/content/NationType.h"

namespace game {

struct Nation {
    struct Emblem {
        enum class Shape { Circle, Star };
        Shape shape = Shape::Circle;
        glm::vec3 color{1.0f};
    };
    struct Flag {
        enum class Direction { Horizontal, Vertical };
        Direction direction = Direction::Horizontal;
        std::vector<glm::vec3> colors;  // 2 to 4 stripes, first at the top or the left
        std::optional<Emblem> emblem;
    };

    std::string Sprite;
    game::NationType NationType = game::NationType::Ukraine;
    Flag flag;
};

}  // namespace game
