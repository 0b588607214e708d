#pragma once
// The look of a unit or projectile as data: named parts, the points the game aims at and fires from.

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/ModelPart.h"

namespace game {

struct UnitModel {
    // Which named parts the animation poses move.
    enum class Skeleton { Humanoid, Vehicle, Aircraft, None };

    std::string name;
    Skeleton skeleton = Skeleton::None;
    float scale = 1.0f;                   // the whole model is drawn at this size
    std::vector<ModelPart> parts;         // parents come before their children
    glm::vec3 hitPoint{0.0f};             // where projectiles aim and hit effects play
    glm::vec3 arrowPoint{0.0f};           // where a projectile leaves when there are no launch points
    std::vector<glm::vec3> launchPoints;  // used in turn; may be empty
    int turretPart = -1;                  // part that turns toward the target, -1 for none
    std::vector<int> additionalAnimatorParts;

    // Index of the part with that name, -1 when there is none.
    int FindPart(std::string_view partName) const;
};

}  // namespace game
