#pragma once
// What a ranged unit fires: its model, how fast or along which arc it flies, and what it leaves behind.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct UnitModel;

struct ProjectileTemplate {
    // One key of the arc's height-over-time curve; the launch replaces the first and last values with
    // the start and target heights.
    struct CurveKey {
        float time = 0.0f;
        float value = 0.0f;
    };
    struct Trail {
        glm::vec3 color{1.0f};
        float width = 0.1f;
        float time = 0.2f;  // seconds a trail point lives
    };

    std::string name;
    const UnitModel* model = nullptr;
    float speed = 5.0f;  // world units per second; straight flight only
    bool arc = false;    // flies along arcCurve and arrives at its last key's time
    std::vector<CurveKey> arcCurve;
    std::string impactParticle;  // played on arrival; empty for none
    std::optional<Trail> trail;
};

}  // namespace game
