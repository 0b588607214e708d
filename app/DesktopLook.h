#pragma once
// What makes a desktop run seen and heard: the GL renderer, the unit portraits it renders from the
// game's recipes and the sound device (the rest of the game's art comes with its scene). The window must be
// open and its GL context current while it lives.

#include <memory>

#include "engine/render/gl/GlRenderer.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {
class GameContent;
}

namespace app {

class DesktopLook {
public:
    // The renderer and the unit portraits as recipes, drawn when first shown; the content must outlive
    // it. Faces baked ahead are uploaded instead of read again.
    // The renderer over a GL half prepared elsewhere (GlRenderer::Prepare), handed over when the first
    // frame is drawn; needs no GL context until then.
    DesktopLook(engine::Engine& engine, const game::GameContent& content,
                engine::GlRenderer::PreparedLater later);
    // Sprites painted ahead are uploaded at their first draw instead of painted then.
    // The renderer's programs come from `programs`' binaries when it holds them.
    DesktopLook(engine::Engine& engine, const game::GameContent& content, engine::GlBakedFonts fonts = {},
                engine::PaintedSprites sprites = {}, engine::GlProgramCache* programs = nullptr);
    ~DesktopLook();
    DesktopLook(const DesktopLook&) = delete;
    DesktopLook& operator=(const DesktopLook&) = delete;

    // After the first frames are up: opens the sound device (unless the run is to be silent), which no
    // picture needs. On a machine without one, SDL's failed open alone costs a tenth of a second.
    void Complete(bool sound = true);

    engine::GlRenderer& Renderer() { return *_renderer; }

private:
    engine::Engine& _engine;
    std::unique_ptr<engine::GlRenderer> _renderer;
};

}  // namespace app
