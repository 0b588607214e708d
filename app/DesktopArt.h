#pragma once
// The desktop's share of the game's art and sound: unit portraits handed to the GL renderer as
// recipes, and the synthesised sound effects handed to the mixer.

#include "engine/render/gl/PaintedSprites.h"

namespace engine {
class Engine;
class GlRenderer;
class RenderAssets;
}  // namespace engine

namespace game {
class GameContent;
}

namespace app {

// One portrait per unit kind, found by the unit's icon name, rendered the first time a screen shows it.
void RenderUnitPortraits(engine::GlRenderer& renderer, const game::GameContent& content,
                         engine::RenderAssets& assets);

// Every sprite the game's art registers, painted with its mip chain; needs no GL context.
engine::PaintedSprites PaintGameSprites(const game::GameContent& content);

// The mixer on the sound device with the synthesised clips registered by name; without a device the
// game plays on silently after one log line.
void InstallDesktopAudio(engine::Engine& engine);

}  // namespace app
