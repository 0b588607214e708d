#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/ArcArrow.h"
#include "game/combat/Arrow.h"
#include "game/content/ProjectileTemplate.h"
#include "game/content/UnitModel.h"
#include "tests/support/EngineFixture.h"

namespace combat_test {
namespace {

class ProjectileTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        LoadScene("Field", [](engine::Scene&) {});
        Step(1);
    }

    game::Arrow* Spawn(const game::ProjectileTemplate& projectile, glm::vec3 at,
                       glm::quat rotation = engine::Identity()) {
        return game::Arrow::Spawn(GetScene(), projectile, nullptr, at, rotation);
    }
    engine::Transform& Target(glm::vec3 at) {
        engine::GameObject* object = GetScene().CreateGameObject("Target");
        object->GetTransform().SetPosition(at);
        return object->GetTransform();
    }

    game::ProjectileTemplate straight{"Bullet", nullptr, 5.0f, false, {}, "", std::nullopt};
    game::ProjectileTemplate arc{
        "Shell", nullptr, 5.0f, true, {{0.0f, 0.0f}, {0.75f, 6.0f}, {1.5f, 0.0f}}, "", std::nullopt};
};

TEST_F(ProjectileTest, StraightShotArrivesWhenTheLastStepReachesThePointAndCallsBackOnce) {
    struct Case {
        float timeScale;
        int frames;  // frames of 1/60 s real time to cover 10 units at 5 per second
    };
    for (const Case c : {Case{1.0f, 120}, Case{0.1f, 1200}}) {
        SCOPED_TRACE(c.timeScale);
        engine.GetTime().SetTimeScale(c.timeScale);
        game::Arrow* arrow = Spawn(straight, {1.0f, 0.0f, 0.0f});
        int calls = 0;
        arrow->Shoot([&calls] { ++calls; }, glm::vec3(11.0f, 0.0f, 0.0f), nullptr, false);
        Step(c.frames - 2);
        EXPECT_TRUE(arrow->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(calls, 0);
        Step(3);
        EXPECT_FALSE(arrow->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(calls, 1);
        EXPECT_LT(engine::Distance(arrow->GetTransform().Position(), glm::vec3(11.0f, 0.0f, 0.0f)), 1e-5f);
        Step(10);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ProjectileTest, AFollowedTargetIsHitWhereItIsNowWithOneFixedRandomOffset) {
    engine::Transform& target = Target({0.0f, 0.0f, 10.0f});
    game::Arrow* arrow = Spawn(straight, glm::vec3(0.0f));
    bool hit = false;
    arrow->Shoot([&hit] { hit = true; }, &target, nullptr, true);
    const glm::vec3 offset = arrow->RandomOffset();
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_LE(std::abs(offset.x), 1.0f);
    EXPECT_LE(std::abs(offset.z), 1.0f);
    for (int frame = 0; frame < 600 && !hit; ++frame) {
        target.SetPosition(target.Position() + glm::vec3(0.02f, 0.0f, 0.0f));  // walks sideways
        Step(1);
        EXPECT_EQ(arrow->RandomOffset(), offset);
    }
    ASSERT_TRUE(hit);
    EXPECT_LT(engine::Distance(arrow->GetTransform().Position(), target.Position() + offset), 1e-4f);
}

TEST_F(ProjectileTest, ACopyNeverShotStaysStillAndAFrozenOneKeepsItsOrientation) {
    game::Arrow* idle = Spawn(straight, glm::vec3(0.0f));
    Step(30);
    EXPECT_EQ(idle->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_TRUE(idle->GetGameObject().ActiveInHierarchy());

    const glm::quat created = engine::Euler(-90.0f, 0.0f, 0.0f);
    game::Arrow* rocket = Spawn(straight, {0.0f, 5.0f, 0.0f}, created);
    rocket->Shoot(nullptr, glm::vec3(3.0f, 0.0f, 4.0f), nullptr, true);
    Step(30);
    EXPECT_TRUE(engine::ApproximatelyEqual(rocket->GetTransform().Rotation(), created));
    Step(90);
    EXPECT_FALSE(rocket->GetGameObject().ActiveInHierarchy());  // no callback, still arrives
}

TEST_F(ProjectileTest, ArcReachesTheTargetAfterItsCurvesLengthWhateverTheDistance) {
    for (float distance : {4.0f, 30.0f}) {
        SCOPED_TRACE(distance);
        engine::Transform& target = Target({distance, 1.0f, 0.0f});
        game::Arrow* shell = Spawn(arc, {0.0f, 2.0f, 0.0f});
        int calls = 0;
        shell->Shoot([&calls] { ++calls; }, &target, nullptr, false);
        Step(45);  // 0.75 s: the designed top of the arc, half way across
        EXPECT_NEAR(shell->GetTransform().Position().y, 6.0f, 1e-3f);
        EXPECT_NEAR(shell->GetTransform().Position().x, distance / 2.0f, 1e-3f);
        Step(44);
        EXPECT_EQ(calls, 0);
        Step(1);  // 1.5 s
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(shell->GetGameObject().ActiveInHierarchy());
    }
}

TEST_F(ProjectileTest, AShotAtATargetThatWasSwitchedOffStopsWithoutCallingBack) {
    engine::Transform& target = Target({0.0f, 0.0f, 20.0f});
    game::Arrow* arrow = Spawn(straight, glm::vec3(0.0f));
    int calls = 0;
    arrow->Shoot([&calls] { ++calls; }, &target, nullptr, false);
    Step(10);
    target.GetGameObject().SetActive(false);
    Step(1);
    EXPECT_FALSE(arrow->GetGameObject().ActiveInHierarchy());
    const glm::vec3 stopped = arrow->GetTransform().Position();
    target.GetGameObject().SetActive(true);
    Step(300);
    EXPECT_EQ(arrow->GetTransform().Position(), stopped);
    EXPECT_EQ(calls, 0);
}

TEST_F(ProjectileTest, ACopyDrawsItsModelAndATrailOnlyWhenItsTemplateHasOne) {
    game::UnitModel model;
    model.name = "Rocket";
    game::ModelPart body;
    body.name = "body";
    body.shape = game::ModelPart::Shape::Cylinder;
    body.radius = 0.1f;
    body.height = 0.5f;
    body.color = {0.8f, 0.2f, 0.1f};
    game::ModelPart fin = body;
    fin.name = "fin";
    fin.shape = game::ModelPart::Shape::Box;
    fin.size = {0.3f, 0.02f, 0.1f};
    fin.parent = 0;
    game::ModelPart wreck = fin;
    wreck.name = "wreck";
    wreck.group = game::ModelPart::Group::Wreck;
    model.parts = {body, fin, wreck};

    struct Case {
        bool arc;
        bool trail;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.arc ? "arc" : "straight");
        game::ProjectileTemplate projectile = c.arc ? arc : straight;
        projectile.model = &model;
        if (c.trail) {
            projectile.trail = game::ProjectileTemplate::Trail{{1.0f, 0.9f, 0.5f}, 0.05f, 0.1f};
        }
        game::Arrow* arrow = Spawn(projectile, {0.0f, 1.0f, 0.0f});
        const auto drawn = arrow->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_EQ(drawn.size(), 3u);
        for (size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_NE(drawn[i]->GetMesh(), nullptr);
            EXPECT_EQ(drawn[i]->Color(), glm::vec4(model.parts[i].color, 1.0f));
            EXPECT_EQ(drawn[i]->IsVisible(), model.parts[i].group != game::ModelPart::Group::Wreck);
        }
        // The fin hangs on the body, so it turns with the flight.
        EXPECT_EQ(drawn[1]->GetTransform().Parent(), &drawn[0]->GetTransform());
        EXPECT_EQ(arrow->GetGameObject().GetComponent<engine::TrailRenderer>() != nullptr, c.trail);
    }
}

}  // namespace
}  // namespace combat_test
