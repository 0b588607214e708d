/*
 * Ties the palette's colour fields to their names and makes one palette reachable through the
 * engine. The name table serves code that fills or lists colours by name, while Install and Of
 * hand the finished palette to components. Install stores a copy, so later edits to the palette
 * passed in don't show.
 */
#include "game/content/ArtPalette.h"

#include <memory>

#include "engine/core/Engine.h"

namespace game {

// Pairs each name with a pointer to member, so one loop can read or write the colours of whichever
// palette it is given, as in palette.*entry.color. A new colour needs a row here as well as its
// field; without the row, loading by name can't reach it and it stays white. The table is built on
// the first call and shared afterwards.
const std::vector<ArtPalette::Entry>& ArtPalette::Entries() {
    static const std::vector<Entry> entries{
        {"ally", &ArtPalette::ally},
        {"enemy", &ArtPalette::enemy},
        {"dimmer", &ArtPalette::dimmer},
        {"panel", &ArtPalette::panel},
        {"accept", &ArtPalette::accept},
        {"plain", &ArtPalette::plain},
        {"gold", &ArtPalette::gold},
        {"ink", &ArtPalette::ink},
        {"lobbyDimmer", &ArtPalette::lobbyDimmer},
        {"free", &ArtPalette::free},
        {"topBar", &ArtPalette::topBar},
        {"plate", &ArtPalette::plate},
        {"victoryRays", &ArtPalette::victoryRays},
        {"card", &ArtPalette::card},
        {"cardButton", &ArtPalette::cardButton},
        {"cardLock", &ArtPalette::cardLock},
        {"cardText", &ArtPalette::cardText},
        {"toggleTrack", &ArtPalette::toggleTrack},
        {"dronePanel", &ArtPalette::dronePanel},
        {"droneGold", &ArtPalette::droneGold},
        {"droneAim", &ArtPalette::droneAim},
        {"droneCharge", &ArtPalette::droneCharge},
        {"droneTitlePlate", &ArtPalette::droneTitlePlate},
        {"hitOnEnemy", &ArtPalette::hitOnEnemy},
        {"hitOnAlly", &ArtPalette::hitOnAlly},
        {"removalHeld", &ArtPalette::removalHeld},
        {"idleBand", &ArtPalette::idleBand},
        {"idleText", &ArtPalette::idleText},
        {"cardSilhouette", &ArtPalette::cardSilhouette},
        {"healthBack", &ArtPalette::healthBack},
        {"healthTrail", &ArtPalette::healthTrail},
        {"badge", &ArtPalette::badge},
        {"badgeRim", &ArtPalette::badgeRim},
        {"badgeDigit", &ArtPalette::badgeDigit},
        {"defaultGround", &ArtPalette::defaultGround},
        {"defaultRock", &ArtPalette::defaultRock},
        {"defaultPlant", &ArtPalette::defaultPlant},
        {"defaultTrunk", &ArtPalette::defaultTrunk},
        {"dustGround", &ArtPalette::dustGround},
        {"dustRock", &ArtPalette::dustRock},
        {"dustPlant", &ArtPalette::dustPlant},
        {"dustTrunk", &ArtPalette::dustTrunk},
        {"snowGround", &ArtPalette::snowGround},
        {"snowRock", &ArtPalette::snowRock},
        {"snowPlant", &ArtPalette::snowPlant},
        {"snowTrunk", &ArtPalette::snowTrunk},
        {"snowDrift", &ArtPalette::snowDrift},
        {"fieldBack", &ArtPalette::fieldBack},
        {"fieldText", &ArtPalette::fieldText},
        {"fieldHint", &ArtPalette::fieldHint},
        {"runnerFinger", &ArtPalette::runnerFinger},
        {"popupFlag", &ArtPalette::popupFlag},
        {"cardFlag", &ArtPalette::cardFlag},
        {"cardPadlock", &ArtPalette::cardPadlock},
        {"cardsBack", &ArtPalette::cardsBack},
        {"outline", &ArtPalette::outline},
        {"clear", &ArtPalette::clear},
        {"developerPanel", &ArtPalette::developerPanel},
    };
    return entries;
}

const ArtPalette& ArtPalette::Of(const engine::Engine& engine) {
    // Static because a reference to it is returned and has to outlive the call; its fields keep
    // their white defaults.
    static const ArtPalette white;
    const ArtPalette* installed = engine.GetService<ArtPalette>();
    return installed != nullptr ? *installed : white;
}

void ArtPalette::Install(engine::Engine& engine, const ArtPalette& palette) {
    // The engine owns this copy, so the caller's palette may go out of scope once Install returns.
    engine.AddService(std::make_unique<ArtPalette>(palette));
}

}  // namespace game
