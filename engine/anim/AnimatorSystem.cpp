/*
 * Keeps one list of animators per engine and advances them by the frame's time. The first call to
 * Of creates the service and hooks it into the update phase; the destructor takes it out again. An
 * animator that leaves during a tick only has its slot blanked, and Tick sweeps out blank slots
 * once its loop is done.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace engine {

AnimatorSystem::~AnimatorSystem() {
    if (_engine != nullptr) {
        _engine->RemoveSystem(this);
    }
}

AnimatorSystem& AnimatorSystem::Of(Engine& engine) {
    if (AnimatorSystem* existing = engine.GetService<AnimatorSystem>()) {
        return *existing;
    }
    AnimatorSystem& system = engine.AddService(std::make_unique<AnimatorSystem>());
    system._engine = &engine;
    engine.AddSystem(FramePhase::Update, &system);
    return system;
}

void AnimatorSystem::Register(Animator* animator) {
    if (std::find(_animators.begin(), _animators.end(), animator) == _animators.end()) {
        _animators.push_back(animator);
    }
}

void AnimatorSystem::Unregister(Animator* animator) {
    auto found = std::find(_animators.begin(), _animators.end(), animator);
    if (found == _animators.end()) {
        return;
    }
    // Erasing during a tick would shift later animators under Tick's index: with slot 1 of 3 gone,
    // the third moves to slot 1 and the loop, going on to 2, reads past the end.
    if (_ticking) {
        *found = nullptr;
    } else {
        _animators.erase(found);
    }
}

std::size_t AnimatorSystem::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_animators.begin(), _animators.end(), [](const Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Tick(FramePhase phase, Engine& engine) {
    (void)phase;
    const float delta = engine.GetTime().FrameTime();
    _ticking = true;
    // Animators that join during the tick (a listener spawning a model) start next frame.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Animator* animator = _animators[i]) {
            animator->Advance(delta);
        }
    }
    _ticking = false;
    std::erase(_animators, nullptr);
}

}  // namespace engine
