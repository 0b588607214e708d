#pragma once
// A fresh engine per test: step frames, load scenes, script the pointer straight into Input.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace test_support {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float FrameStep = 1.0f / 60.0f;

    // Destroys every object while the test's own members still live (their OnDestroy/OnDisable may
    // touch them); a test that overrides TearDown calls this one.
    void TearDown() override;

    engine::Scene& GetScene() { return engine.GetScene(); }

    // Runs `frames` frames of `delta` seconds each.
    void Step(int frames = 1, float delta = FrameStep);
    // Registers the builder and loads it: after this the scene is built and injected; its start steps
    // run in the next frame.
    void LoadScene(const std::string& name, std::function<void(engine::Scene&)> builder);
    // Sets the pointer for the next frame, working out went-down/went-up from the previous state.
    void SetPointer(glm::vec2 position, bool down);

    engine::Engine engine;

private:
    bool _pointerDown = false;
};

}  // namespace test_support
