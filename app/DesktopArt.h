#pragma once
// The desktop's generated art and sound: unit portraits rendered from each unit's model, nation flags
// painted as stripes, and the synthesised sound effects handed to the mixer.

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/GlMeshPass.h"

namespace engine {
class Engine;
class GlRenderer;
class RenderAssets;
}  // namespace engine

namespace game {
class GameContent;
struct UnitModel;
}  // namespace game

namespace app {

// The model's intact look (body and live parts) as meshes in the model's own space, facing +z.
std::vector<engine::GlMeshInstance> ModelParts(const game::UnitModel& model, engine::RenderAssets& assets,
                                               const glm::mat4& pose = glm::mat4(1.0f));

// One portrait per unit kind, found by the unit's icon name, rendered the first time a screen shows it.
void RenderUnitPortraits(engine::GlRenderer& renderer, const game::GameContent& content,
                         engine::RenderAssets& assets);

// One flag sprite per nation under its sprite name, unless a sprite of that name exists already.
void RegisterFlagSprites(const game::GameContent& content, engine::RenderAssets& assets);

// The board's sprites ("activeSell", "inactiveSell": a cell frame, bright under a dragged unit) and
// the unit materials the scene names, plain and outlined, unless registered already.
void RegisterBoardArt(engine::RenderAssets& assets);

// One small landscape per environment image the levels name (the level strip's icons): sky, the
// variant's ground, and its typical prop.
void RegisterEnvironmentIcons(const game::GameContent& content, engine::RenderAssets& assets);

// The mixer on the sound device with the synthesised clips registered by name; without a device the
// game plays on silently after one log line.
void InstallDesktopAudio(engine::Engine& engine);

}  // namespace app
