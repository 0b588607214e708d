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
    // The drone: its button and the glow when it is ready, the aim on the ground, the charge on its
    // button and the plate under the tutorial's words (its upgrade offer is a window like the others).
    glm::vec4 dronePanel{1.0f};
    glm::vec4 droneGold{1.0f};
    glm::vec4 droneAim{1.0f};
    glm::vec4 droneCharge{1.0f};
    glm::vec4 droneTitlePlate{1.0f};
    // The numbers a hit shows over an enemy and over an ally.
    glm::vec4 hitOnEnemy{1.0f};
    glm::vec4 hitOnAlly{1.0f};
    // The removal cell while a unit is held over it.
    glm::vec4 removalHeld{1.0f};
    // The idle hint's band and its words.
    glm::vec4 idleBand{1.0f};
    glm::vec4 idleText{1.0f};
    // A card of a unit not met yet shows its portrait in this colour.
    glm::vec4 cardSilhouette{1.0f};
    // A health bar's back and its trailing fill (the fill itself is the side's colour); the stage
    // badge's disc, rim and digit.
    glm::vec4 healthBack{1.0f};
    glm::vec4 healthTrail{1.0f};
    glm::vec4 badge{1.0f};
    glm::vec4 badgeRim{1.0f};
    glm::vec4 badgeDigit{1.0f};
    // The scenery of each environment: the ground, its rocks, plants and trunks (and the snow's drifts).
    glm::vec4 defaultGround{1.0f};
    glm::vec4 defaultRock{1.0f};
    glm::vec4 defaultPlant{1.0f};
    glm::vec4 defaultTrunk{1.0f};
    glm::vec4 dustGround{1.0f};
    glm::vec4 dustRock{1.0f};
    glm::vec4 dustPlant{1.0f};
    glm::vec4 dustTrunk{1.0f};
    glm::vec4 snowGround{1.0f};
    glm::vec4 snowRock{1.0f};
    glm::vec4 snowPlant{1.0f};
    glm::vec4 snowTrunk{1.0f};
    glm::vec4 snowDrift{1.0f};
    // The developer panel's text fields, the bonus runner's finger, the flags on the reveal and the
    // cards, a locked card's padlock and the back of the card list.
    glm::vec4 fieldBack{1.0f};
    glm::vec4 fieldText{1.0f};
    glm::vec4 fieldHint{1.0f};
    glm::vec4 runnerFinger{1.0f};
    glm::vec4 popupFlag{1.0f};
    glm::vec4 cardFlag{1.0f};
    glm::vec4 cardPadlock{1.0f};
    glm::vec4 cardsBack{1.0f};
    // The near-black rim of titles and amounts, the see-through back of a hidden control that still
    // takes taps, and the developer panel's half-clear back.
    glm::vec4 outline{1.0f};
    glm::vec4 clear{1.0f};
    glm::vec4 developerPanel{1.0f};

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
