#include "engine/core/DrawPacing.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"

namespace engine {

DrawPacing& DrawPacing::Of(Engine& engine) {
    if (DrawPacing* pacing = engine.GetService<DrawPacing>(); pacing != nullptr) {
        return *pacing;
    }
    return engine.AddService(std::make_unique<DrawPacing>(engine));
}

std::uint64_t DrawPacing::Frame() const {
    return _engine.GetTime().FrameCount();
}

bool DrawPacing::DrawThisFrame() {
    const std::uint64_t frame = Frame();
    if (_decidedFrame == frame) {
        return _drawn;
    }
    const double now = _engine.GetTime().PreciseRealTime();
    const Input& input = _engine.GetInput();
    if (input.IsDown() || input.WentDown() || input.WentUp() || input.Position() != _lastPointer) {
        _lastTouch = now;
    }
    _lastPointer = input.Position();
    // A scene just loaded opens with its first second drawn in full, as after a touch.
    if (const int loads = _engine.GetSceneManager().LoadCount(); loads != _loadCount) {
        _loadCount = loads;
        _lastTouch = now;
    }
    const bool screenChanged = _engine.ScreenSize() != _lastScreen;
    _lastScreen = _engine.ScreenSize();
    const bool atRest = _idleAllowedFrame == frame && _motionFrame != frame && !screenChanged &&
                        now - _lastTouch >= TouchHold;
    // A hair under the period, so frames on the rate's own beat are not put off by rounding.
    _drawn = !atRest || now - _lastDraw >= 1.0 / IdleRate - 1e-4;
    _decidedFrame = frame;
    if (_drawn) {
        _lastDraw = now;
    }
    return _drawn;
}

}  // namespace engine
