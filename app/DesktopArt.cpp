/*
 * Prepares sprites and sound for a desktop run in two independent steps: one paints from the
 * content alone, the other works on a live engine's audio service.
 */
#include "app/DesktopArt.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
#include "engine/render/RenderAssets.h"
#include "game/content/GameContent.h"
#include "game/scene/GameArt.h"

namespace app {

engine::PaintedSprites PaintGameSprites(const game::GameContent& content) {
    // The very sprites the scene registers, from the same content.
    engine::RenderAssets assets;
    // Fills a registry local to this call, so no engine is needed; the sprites are copied out
    // below because it dies on return.
    game::GameArt::Register(content, assets);
    std::vector<engine::Sprite> sprites;
    for (const auto& sprite : assets.Sprites()) {
        sprites.push_back(*sprite);
    }
    return engine::PaintedSprites::PaintAll(sprites);
}

void InstallDesktopAudio(engine::Engine& engine) {
    engine::AudioService& audio = engine::AudioService::Of(engine);
    // Registered before the device is tried, so the clips are known by name even when no mixer
    // opens.
    audio.RegisterNewClips(engine::LoadWavClips(engine::DefaultSoundsFolder()));
    std::string reason;
    auto mixer = engine::MixerAudioBackend::Open(&reason);
    if (mixer == nullptr) {
        engine::Log::Info("mergefront: " + reason + "; playing without sound");
        // Leaves the audio service with whatever backend it already had.
        return;
    }
    audio.SetBackend(std::move(mixer));
}

}  // namespace app
