#pragma once
// What the settings window, the bonus runner with its pop-up and the developer panel are set to in the
// scene "Main": the "extras" object of assets/scene/main.json, checked as it is read.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/ui/CheatMenuController.h"
#include "game/ui/SettingsWindow.h"

namespace game {

struct ExtrasSceneLayout {
    // A box of the runner's model, local to the runner.
    struct ModelPart {
        glm::vec3 position{0.0f};
        glm::vec3 size{1.0f};
        glm::vec4 color{1.0f};
    };
    using Settings = SettingsWindowLayout;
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
    using CheatMenu = CheatMenuLayout;

    int sortingOrder = 30;
    Settings settings;
    Bonus bonus;
    CheatMenu cheatMenu;
};

// Reads the "extras" object found at `path` (a JSON path such as "extras"). A fault throws the JSON
// reader's JsonFault with its path.
ExtrasSceneLayout ParseExtrasSceneLayout(const nlohmann::json& value, const std::string& path);

}  // namespace game
