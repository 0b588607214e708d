#pragma once
// Drives an engine with a platform: one Engine::Step per frame, input polled in the input phase.

#include <functional>

#include "engine/core/IFrameSystem.h"

namespace engine {

class Engine;
class IPlatform;

class Runner final : private IFrameSystem {
public:
    Runner(Engine& engine, IPlatform& platform);
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // One frame: step, present. Pause reports reach the engine during the input phase.
    void RunFrame();
    // One frame stepped and not shown: nothing is presented, and the frame cap's schedule does not start.
    // The renderer is to draw nothing in it.
    void StepUnshown();
    // Runs `frames` frames or until the platform asks to quit; the frames actually run.
    int RunFrames(int frames);
    // Runs until the condition holds after a frame (checked after each), the platform quits, or
    // `maxFrames` frames ran; whether the condition held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    // Runs until the platform asks to quit, then tells the engine it is quitting.
    void Run();

    Engine& GetEngine() { return _engine; }
    IPlatform& GetPlatform() { return _platform; }

private:
    void Tick(FramePhase phase, Engine& engine) override;

    Engine& _engine;
    IPlatform& _platform;
    bool _quitNotified = false;
};

}  // namespace engine
