#pragma once
// What the scene sets on the collection's controls (the lobby button, the reveal and free-unit
// pop-ups, the collection window), read from the "collection" section of assets/scene/main.json.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "game/services/UiKit.h"

namespace game {

struct CollectionSceneLayout {
    // A control placed in its parent's rect (canvas units of the 1080x1920 reference).
    using Place = UiPlace;
    // Where a section is broken: its JSON path and what is wrong there.
    struct Fault {
        std::string path;
        std::string what;
    };

    // Over the lobby and the HUD.
    int sortingOrder = 20;
    Place collectionButton;
    // Seconds of the show/hide animations.
    float popupTweenDuration = 0.3f;
    float windowTweenDuration = 0.3f;
    int cardColumns = 3;
    glm::vec2 cardSize{300.0f, 420.0f};
    glm::vec2 cardSpacing{30.0f, 30.0f};
    float cardPadding = 30.0f;

    // Reads the section found at `path` of its file into `layout`; the first fault when it is broken.
    static std::optional<Fault> Read(const nlohmann::json& section, const std::string& path,
                                     CollectionSceneLayout& layout);
};

}  // namespace game
