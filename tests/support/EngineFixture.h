#pragma once
// A fresh engine per test: step frames, load scenes, script the pointer straight into Input, tap a
// control by its name as a bot does (programs that do link engine_ui).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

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
    // Registers the builder and loads it: after this the scene is built, injected and started; its
    // updates run in the next frame.
    void LoadScene(const std::string& name, std::function<void(engine::Scene&)> builder);
    // Sets the pointer for the next frame, working out went-down/went-up from the previous state.
    void SetPointer(glm::vec2 position, bool down);
    // Press at the point, one frame, release, one frame.
    virtual void Tap(glm::vec2 at) {
        SetPointer(at, true);
        Step();
        SetPointer(at, false);
        Step();
    }

    // The shown control of that name on any canvas, the one a bot would tap, or nullptr.
    engine::RectTransform* Control(std::string_view name) {
        engine::EventSystem* events = engine::EventSystem::Current(engine);
        if (events == nullptr) {
            events = GetScene().FindObjectOfType<engine::EventSystem>();
        }
        return events != nullptr ? events->FindControl(name) : nullptr;
    }
    // Taps the centre of the named control; fails the test and returns false when it is not shown.
    bool TapControl(std::string_view name) {
        if (Control(name) == nullptr) {
            ADD_FAILURE() << "no control " << name << " is shown";
            return false;
        }
        return TapIfShown(name);
    }
    // The same tap for a control that may be gone (a pop-up closing): false when it is not shown.
    bool TapIfShown(std::string_view name) {
        engine::RectTransform* rect = Control(name);
        if (rect == nullptr) {
            return false;
        }
        Tap(rect->ScreenRect().Center());
        return true;
    }

    engine::Engine engine;

private:
    bool _pointerDown = false;
};

}  // namespace test_support
