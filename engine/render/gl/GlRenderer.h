#pragma once
// Draws the engine's scene and canvas with OpenGL 3.3 core in the Render phase; needs a current context.

#include <memory>
#include <optional>

#include "engine/core/IFrameSystem.h"
#include "engine/math/Math.h"
#include "engine/render/gl/FrameImage.h"

namespace engine {

class Engine;

struct GlFrameStats {
    int drawCalls = 0;
    int triangles = 0;
};

class GlRenderer final : private IFrameSystem {
public:
    // Adds itself to the engine's Render phase; the GL context must stay current while it lives.
    explicit GlRenderer(Engine& engine);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame into the back buffer at the engine's screen size.
    void RenderFrame();

    // The next frame drawn is also read back; TakeCapture hands it over once.
    void RequestCapture() { _captureRequested = true; }
    std::optional<FrameImage> TakeCapture();

    const GlFrameStats& LastFrameStats() const { return _stats; }
    glm::vec4 ClearColor() const { return _clearColor; }
    void SetClearColor(glm::vec4 color) { _clearColor = color; }

private:
    void Tick(FramePhase phase, Engine& engine) override;
    FrameImage ReadBackBuffer(glm::ivec2 size) const;

    Engine& _engine;
    glm::vec4 _clearColor{0.42f, 0.63f, 0.86f, 1.0f};
    bool _captureRequested = false;
    std::optional<FrameImage> _capture;
    GlFrameStats _stats;
};

}  // namespace engine
