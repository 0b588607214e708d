#pragma once
// What the settings window, the bonus runner with its pop-up and the developer panel are set to in the
// scene "Main": the "extras" object of assets/scene/main.json, checked as it is read.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct ExtrasSceneLayout {
    // A box of the runner's model, local to the runner.
    struct ModelPart {
        glm::vec3 position{0.0f};
        glm::vec3 size{1.0f};
        glm::vec4 color{1.0f};
    };
    struct Settings {
        // The lobby's settings button, anchored to a corner of the screen.
        glm::vec2 buttonAnchor{1.0f, 1.0f};
        glm::vec2 buttonPosition{-140.0f, -440.0f};
        glm::vec2 buttonSize{220.0f, 90.0f};
        glm::vec2 panelSize{820.0f, 640.0f};
        float tweenDuration = 0.3f;
        glm::vec2 toggleSize{200.0f, 90.0f};
        glm::vec2 dotSize{80.0f, 80.0f};
        float toggleOffX = -55.0f;
        float toggleOnX = 55.0f;
        float switchAnimationSpeed = 0.25f;
        glm::vec4 toggleOnColor{0.3f, 0.8f, 0.3f, 1.0f};
        glm::vec4 toggleOffColor{0.6f, 0.6f, 0.6f, 1.0f};
    };
    struct Bonus {
        glm::vec3 start{0.0f};
        glm::vec3 end{0.0f};
        float speed = 5.0f;
        glm::vec3 colliderCenter{0.0f};
        glm::vec3 colliderSize{1.0f};
        std::vector<ModelPart> model;
        glm::vec2 fingerSize{110.0f, 140.0f};
        glm::vec2 popupSize{800.0f, 700.0f};
        float tweenDuration = 0.3f;
        // The coins a run started from the developer panel offers.
        int developerReward = 25;
    };
    struct CheatMenu {
        // Whether this build's scene carries the developer panel at all.
        bool enabled = true;
        glm::vec2 openerSize{120.0f, 120.0f};
        int openTaps = 5;
        float openWindow = 2.0f;
    };

    int sortingOrder = 30;
    Settings settings;
    Bonus bonus;
    CheatMenu cheatMenu;
};

// Reads the "extras" object found at `path` (a JSON path such as "extras"). A fault throws the JSON
// reader's JsonFault with its path.
ExtrasSceneLayout ParseExtrasSceneLayout(const nlohmann::json& value, const std::string& path);

}  // namespace game
