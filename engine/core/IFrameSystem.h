#pragma once
// A module's per-frame work (tweens, navigation crowd, preference commit, render, audio), run in its phase.

#include "engine/core/FramePhase.h"

namespace engine {

class Engine;

class IFrameSystem {
public:
    virtual ~IFrameSystem() = default;
    virtual void Tick(FramePhase phase, Engine& engine) = 0;
};

}  // namespace engine
