#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

class TrailRendererTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        rocket = GetScene().CreateGameObject("rocket");
        trail = rocket->AddComponent<engine::TrailRenderer>();
        trail->SetTime(0.5f);
        trail->SetMinVertexDistance(0.1f);
    }
    // One frame of 0.1 s, the rocket one unit further along x.
    void Fly() {
        rocket->GetTransform().Translate({1.0f, 0.0f, 0.0f});
        Step(1, 0.1f);
    }

    engine::GameObject* rocket = nullptr;
    engine::TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, KeepsOnlyThePointsOfTheLastTimeSeconds) {
    for (int i = 0; i < 10; ++i) {
        Fly();
    }
    // Points younger than 0.5 s: the last five frames (x = 6 .. 10), oldest first.
    const auto& points = trail->Points();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_FLOAT_EQ(points.front().position.x, 6.0f);
    EXPECT_FLOAT_EQ(points.back().position.x, 10.0f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_LT(points[i - 1].time, points[i].time);
    }
}

TEST_F(TrailRendererTest, ARestingObjectLetsItsTrailRunOut) {
    Fly();
    rocket->GetTransform().Translate({0.05f, 0.0f, 0.0f});  // closer than the minimum step
    Step(1, 0.1f);
    EXPECT_EQ(trail->Points().size(), 2u);  // the point at enable and x = 1
    Step(5, 0.1f);
    // Both aged out by 0.6 s; only where the rocket rests is left, taken then.
    ASSERT_EQ(trail->Points().size(), 1u);
    EXPECT_FLOAT_EQ(trail->Points().front().position.x, 1.05f);
    EXPECT_NEAR(trail->Points().front().time, 0.6, 1e-5);
}

TEST_F(TrailRendererTest, GameTimeDrivesTheTrail) {
    engine.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) {
        Fly();
    }
    // Frozen clock: nothing ages, and every point is kept.
    EXPECT_EQ(trail->Points().size(), 11u);
}

TEST_F(TrailRendererTest, SwitchedBackOnItStartsWhereTheObjectIs) {
    Fly();
    Fly();
    trail->SetEnabled(false);
    rocket->GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
    trail->SetEnabled(true);
    ASSERT_EQ(trail->Points().size(), 1u);
    EXPECT_EQ(trail->Points().front().position, glm::vec3(50.0f, 0.0f, 0.0f));
}

}  // namespace
