#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/Engine.h"

namespace engine {

GlRenderer::GlRenderer(Engine& engine) : _engine(engine) {
    _engine.AddSystem(FramePhase::Render, this);
}

GlRenderer::~GlRenderer() {
    _engine.RemoveSystem(this);
}

void GlRenderer::Tick(FramePhase phase, Engine& /*engine*/) {
    if (phase == FramePhase::Render) {
        RenderFrame();
    }
}

void GlRenderer::RenderFrame() {
    const glm::ivec2 size = _engine.ScreenSize();
    _stats = GlFrameStats{};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (_captureRequested) {
        _captureRequested = false;
        _capture = ReadBackBuffer(size);
    }
}

std::optional<FrameImage> GlRenderer::TakeCapture() {
    std::optional<FrameImage> capture;
    capture.swap(_capture);
    return capture;
}

FrameImage GlRenderer::ReadBackBuffer(glm::ivec2 size) const {
    FrameImage image;
    image.width = size.x;
    image.height = size.y;
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < size.y; ++y) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
    }
    // The window's alpha channel means nothing once on screen; a PNG shows it as holes.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

}  // namespace engine
