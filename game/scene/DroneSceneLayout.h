#pragma once
// What the scene sets on the drone, its tutorial and its upgrade window: the "drone" block of main.json.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/content/ProjectileTemplate.h"
#include "game/services/UiKit.h"

namespace game {

struct DroneSceneLayout {
    // A UI element: anchored at `anchor` of its parent (both anchors the same), pivot in the middle.
    using Element = UiPlace;

    // Where the drone rests between strikes, and the x and y of the point each pass flies to.
    glm::vec3 restPosition{0.0f};
    glm::vec3 endPosition{0.0f};
    glm::vec3 baseModelScale{1.0f};
    glm::vec3 upgradedModelScale{1.0f};
    // Local to the drone; at least three, one per rocket of the upgraded drone.
    std::vector<glm::vec3> launchPoints;
    // Local to the drone; a ribbon behind each during a strike.
    std::vector<glm::vec3> trailPoints;
    float trailWidth = 0.3f;
    float trailTime = 0.5f;
    // The rockets of the base and the upgraded drone: a name and a speed. The content's projectile of
    // that name, when there is one, takes their place with its impact effect and trail.
    ProjectileTemplate baseRocket;
    ProjectileTemplate upgradedRocket;
    // The aim marker lies flat this high above the ground, this wide.
    float aimHeight = 0.1f;
    float aimSize = 4.0f;
    // The ground a tap can aim at: a box collider over the battlefield.
    glm::vec3 groundCenter{0.0f};
    glm::vec3 groundSize{1.0f};
    // The game's time scale while the tutorial shows where to strike.
    float tutorTimeScale = 0.3f;
    Element button;
    Element finger;
    Element title;
    Element window;
    float windowTweenDuration = 0.3f;
};

struct DroneSceneLayoutFault {
    std::string path;  // JSON path, from the file's root
    std::string what;
};

// Reads the block found at `path`; none when it is sound, else the first fault.
std::optional<DroneSceneLayoutFault> ReadDroneSceneLayout(const nlohmann::json& block,
                                                          const std::string& path, DroneSceneLayout& layout);

}  // namespace game
