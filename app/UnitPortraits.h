#pragma once
// The unit kinds' portraits (the collection, the reveal), handed to the GL renderer as recipes: the
// desktop and the page both draw them.

namespace engine {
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

}  // namespace app
