#pragma once
// The desktop's share of the game's art and sound: the sprites painted ahead, the unit portraits
// (shared with the page), and the synthesised sound effects handed to the mixer.

#include "app/UnitPortraits.h"
#include "engine/render/gl/PaintedSprites.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {
class GameContent;
}

namespace app {

// Every sprite the game's art registers, painted with its mip chain; needs no GL context.
engine::PaintedSprites PaintGameSprites(const game::GameContent& content);

// The mixer on the sound device with the synthesised clips registered by name; without a device the
// game plays on silently after one log line.
void InstallDesktopAudio(engine::Engine& engine);

}  // namespace app
