#pragma once
// The named colours the code paints with (art/palette.json): the two armies and the windows' shared
// look. A scene installs the loaded palette on its engine; components read it from there.

#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Engine;
}

namespace game {

struct ArtPalette {
    // Blue against orange: apart by hue and brightness alike, for colour-blind players too.
    glm::vec4 ally{1.0f};
    glm::vec4 enemy{1.0f};
    // The windows: the dark veil behind a window, panels, the yes and the neutral buttons, gold for
    // what matters most, and the near-black of rims and tracks.
    glm::vec4 dimmer{1.0f};
    glm::vec4 panel{1.0f};
    glm::vec4 accept{1.0f};
    glm::vec4 plain{1.0f};
    glm::vec4 gold{1.0f};
    glm::vec4 ink{1.0f};
    // The lobby: the veil of the purchase buttons, the free purchase, the top bar and the plates.
    glm::vec4 lobbyDimmer{1.0f};
    glm::vec4 free{1.0f};
    glm::vec4 topBar{1.0f};
    glm::vec4 plate{1.0f};
    // The rays behind a victory's title.
    glm::vec4 victoryRays{1.0f};
    // The collection: cards, their button, a locked card's veil and the text on them.
    glm::vec4 card{1.0f};
    glm::vec4 cardButton{1.0f};
    glm::vec4 cardLock{1.0f};
    glm::vec4 cardText{1.0f};
    // The settings' toggles run on this track.
    glm::vec4 toggleTrack{1.0f};

    struct Entry {
        const char* name;
        glm::vec4 ArtPalette::*color;
    };
    // Every colour by its name in palette.json.
    static const std::vector<Entry>& Entries();

    glm::vec4 Side(bool isEnemy) const { return isEnemy ? enemy : ally; }

    // The palette the engine's scene was built with; all white when none was installed (a component
    // made outside a scene).
    static const ArtPalette& Of(const engine::Engine& engine);
    static void Install(engine::Engine& engine, const ArtPalette& palette);
};

}  // namespace game
