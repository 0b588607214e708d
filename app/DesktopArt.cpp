#include "app/DesktopArt.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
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
        if (unit == nullptr || unit->modelTemplate == nullptr || renderer.HasPortrait(unit->icon)) {
            continue;
        }
        const game::UnitModel* model = unit->modelTemplate;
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

engine::PaintedSprites PaintGameSprites(const game::GameContent& content) {
    // The very sprites the scene registers, from the same content.
    engine::RenderAssets assets;
    game::GameArt::Register(content, assets);
    std::vector<engine::Sprite> sprites;
    for (const auto& sprite : assets.Sprites()) {
        sprites.push_back(*sprite);
    }
    return engine::PaintedSprites::PaintAll(sprites);
}

void InstallDesktopAudio(engine::Engine& engine) {
    engine::AudioService& audio = engine::AudioService::Of(engine);
    audio.RegisterNewClips(engine::LoadWavClips(engine::DefaultSoundsFolder()));
    std::string reason;
    auto mixer = engine::MixerAudioBackend::Open(&reason);
    if (mixer == nullptr) {
        engine::Log::Info("mergefront: " + reason + "; playing without sound");
        return;
    }
    audio.SetBackend(std::move(mixer));
}

}  // namespace app
