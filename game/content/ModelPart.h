#pragma once
// One solid of a unit model: a box, cylinder or sphere placed relative to its parent part.

#include <glm/vec3.hpp>
#include <string>

namespace game {

struct ModelPart {
    enum class Shape { Box, Cylinder, Sphere };
    // Body is always shown; Live is the intact model hidden at a vehicle's death; Wreck appears at
    // death; Battle is shown only once the battle has started.
    enum class Group { Body, Live, Wreck, Battle };

    std::string name;
    Shape shape = Shape::Box;
    glm::vec3 size{0.0f};      // box only
    float radius = 0.0f;       // cylinder and sphere
    float height = 0.0f;       // cylinder, along its local y
    glm::vec3 position{0.0f};  // metres, local to the parent (or the model root)
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 color{1.0f};     // linear 0..1 from "#RRGGBB"
    int parent = -1;           // index of an earlier part, -1 for the model root
    Group group = Group::Body;
};

}  // namespace game
