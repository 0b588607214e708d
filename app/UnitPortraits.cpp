/*
 * Walks the content's units and registers a callback under each eligible unit's icon name, which
 * turns the unit's model into mesh instances when the renderer runs it.
 */
#include "app/UnitPortraits.h"

#include <vector>

#include "engine/render/RenderAssets.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/content/GameContent.h"
#include "game/content/Unit.h"
#include "game/content/UnitsData.h"
#include "game/scene/GameArt.h"

namespace app {

void RenderUnitPortraits(engine::GlRenderer& renderer, const game::GameContent& content,
                         engine::RenderAssets& assets) {
    for (const game::Unit* unit : content.Units().units) {
        // Empty slots and units without a model have nothing to draw, and an icon the renderer
        // already knows keeps its portrait.
        if (unit == nullptr || unit->modelTemplate == nullptr || renderer.HasPortrait(unit->icon)) {
            continue;
        }
        const game::UnitModel* model = unit->modelTemplate;
        // The recipe holds a bare pointer and a reference, so the model and `assets` must outlive
        // its last run.
        renderer.AddPortraitRecipe(unit->icon, [model, &assets] {
            // The meshes stay alive in the registry's shape cache.
            std::vector<engine::GlMeshInstance> parts;
            for (const game::GameArt::PortraitPart& part : game::GameArt::PortraitParts(*model, assets)) {
                parts.push_back({part.mesh.get(), nullptr, part.model, part.tint});
            }
            return parts;
        });
    }
}

}  // namespace app
