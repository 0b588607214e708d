/*
 * Steps the engine once per frame and then shows the result. The constructor registers the runner
 * for the input phase, so the platform is polled from Tick during the engine's step and not by the
 * run loops. The loops look at ShouldQuit before each frame, so a quit found by a poll still lets
 * that frame finish and be presented.
 */
#include "engine/platform/Runner.h"

#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/platform/IPlatform.h"

namespace engine {

Runner::Runner(Engine& engine, IPlatform& platform) : _engine(engine), _platform(platform) {
    _engine.SetScreenSize(_platform.ScreenSize());
    _engine.AddSystem(FramePhase::Input, this);
}

Runner::~Runner() {
    _engine.RemoveSystem(this);
}

void Runner::Tick(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Input) {
        return;
    }
    engine.SetScreenSize(_platform.ScreenSize());
    const PlatformEvents events = _platform.Poll(engine.GetInput());
    if (events.paused.has_value()) {
        engine.NotifyPause(*events.paused);
    }
}

void Runner::RunFrame() {
    _engine.Step(_platform.NextFrameDelta());
    if (const DrawPacing* pacing = _engine.GetService<DrawPacing>();
        pacing != nullptr && pacing->SkippedThisFrame()) {
        _platform.PresentUnchanged();
    } else {
        _platform.Present();
    }
}

void Runner::StepUnshown() {
    _engine.Step(_platform.NextFrameDelta());
}

int Runner::RunFrames(int frames) {
    int ran = 0;
    while (ran < frames && !_platform.ShouldQuit()) {
        RunFrame();
        ++ran;
    }
    return ran;
}

// The condition is not tested before the first frame: with maxFrames 0 the answer is false even if
// it already holds.
bool Runner::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !_platform.ShouldQuit(); ++frame) {
        RunFrame();
        if (condition()) {
            return true;
        }
    }
    return false;
}

void Runner::Run() {
    while (!_platform.ShouldQuit()) {
        RunFrame();
    }
    // A second Run does not tell the engine again.
    if (!_quitNotified) {
        _quitNotified = true;
        _engine.NotifyQuit();
    }
}

}  // namespace engine
