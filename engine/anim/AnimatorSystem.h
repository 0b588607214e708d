#pragma once
// Moves every active animator on by the frame's game time, after the frame's OnUpdate steps.

#include <vector>

#include "engine/core/IFrameSystem.h"

namespace engine {

class Animator;
class Engine;

class AnimatorSystem final : public IFrameSystem {
public:
    ~AnimatorSystem() override;

    // The engine's system, installed on first use in the update phase.
    static AnimatorSystem& Of(Engine& engine);

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    std::size_t Count() const;

    void Tick(FramePhase phase, Engine& engine) override;

private:
    Engine* _engine = nullptr;
    std::vector<Animator*> _animators;  // null where one left during a tick
    bool _ticking = false;
};

}  // namespace engine
