#pragma once
// A headless engine with its tween manager, stepped at an exact frame time of 1/16 s.

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenManager.h"

namespace engine::testing {

// A stand-in for a UI image: a fill amount kept in [0, 1].
class FakeImage final : public Component {
public:
    float FillAmount() const { return _fill; }
    void SetFillAmount(float value) { _fill = Clamp01(value); }

private:
    float _fill = 1.0f;
};

class TweenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.0625f;

    TweenTest() : tweens(TweenManager::Of(engine)) {}

    Transform& NewTransform(const char* name = "target") {
        return engine.GetScene().CreateGameObject(name)->GetTransform();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }
    // Steps until `seconds` of game time at the normal time scale have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    Engine engine;
    TweenManager& tweens;
};

inline void ExpectVec(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace engine::testing
