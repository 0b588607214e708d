#pragma once
// Dresses the scene's environment variants as scenery after every scene load: a ground of the
// variant's colour and a few props along both sides of the field (trees and rocks, dunes and dry
// bushes, pines and snow mounds). The variant the level picks is the one shown.

#include "engine/core/IFrameSystem.h"

namespace engine {
class Engine;
}

namespace app {

class EnvironmentScenery final : private engine::IFrameSystem {
public:
    explicit EnvironmentScenery(engine::Engine& engine);
    ~EnvironmentScenery() override;
    EnvironmentScenery(const EnvironmentScenery&) = delete;
    EnvironmentScenery& operator=(const EnvironmentScenery&) = delete;

    // Dresses the variants of the scene now loaded that carry no scenery yet.
    void Dress();

private:
    void Tick(engine::FramePhase phase, engine::Engine& engine) override;

    engine::Engine& _engine;
    int _dressedLoad = -1;
};

}  // namespace app
