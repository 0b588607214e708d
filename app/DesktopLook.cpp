/*
 * Builds the renderer over an engine, gives it the portrait recipes, and leaves sound to a
 * separate later call. The two constructors differ in whether the GL half is set up from fonts,
 * sprites and programs or arrives prepared.
 */
#include "app/DesktopLook.h"

#include "app/DesktopArt.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

DesktopLook::DesktopLook(engine::Engine& engine, const game::GameContent& content, engine::GlBakedFonts fonts,
                         engine::PaintedSprites sprites, engine::GlProgramCache* programs)
    : _engine(engine),
      _renderer(std::make_unique<engine::GlRenderer>(engine, engine::GlRenderer::DefaultFontPath(),
                                                     std::move(fonts), programs)) {
    // Handed over during construction, before the owner can draw through this renderer.
    _renderer->SetPaintedAhead(std::move(sprites));
    engine::RenderAssets& assets = engine::RenderAssets::Of(engine);
    // Only the recipes: each portrait is rendered when a screen first shows it.
    RenderUnitPortraits(*_renderer, content, assets);
}

DesktopLook::DesktopLook(engine::Engine& engine, const game::GameContent& content,
                         engine::GlRenderer::PreparedLater later)
    : _engine(engine), _renderer(std::make_unique<engine::GlRenderer>(engine, std::move(later))) {
    // No sprites or fonts are passed on this path; only the portrait recipes are added here.
    RenderUnitPortraits(*_renderer, content, engine::RenderAssets::Of(engine));
}

DesktopLook::~DesktopLook() = default;

void DesktopLook::Complete(bool sound) {
    // When false, the engine's audio service is not touched at all, as in the gallery's hidden
    // run.
    if (sound) {
        InstallDesktopAudio(_engine);
    }
}

}  // namespace app
