/*
 * Flies projectiles through a nearly empty scene and checks their path, their arrival and how
 * often they call back. A test spawns an Arrow directly or from a ProjectilePool, aims it with
 * Shoot and advances frames of 1/60 s with Step. A landed arrow can still be inspected because its
 * object is switched off, and a pool hands such spent objects out again. Expected frame counts
 * come from the fixture's two templates: distance over speed for the straight one, the length of
 * the curve for the arc.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/ArcArrow.h"
#include "game/combat/Arrow.h"
#include "game/combat/ProjectilePool.h"
#include "game/content/ProjectileTemplate.h"
#include "game/content/UnitModel.h"
#include "tests/support/EngineFixture.h"

namespace combat_test {
namespace {

// Gives each test a scene of its own plus one straight and one arc template. Tests that need a
// model or a trail change a copy of a template.
class ProjectileTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        LoadScene("Field", [](engine::Scene&) {});
        // One frame passes after the load before a test starts to spawn into the scene.
        Step(1);
    }

    // Goes past any pool, so the result is a newly made copy; the reuse test takes it as the
    // reference for a pooled one.
    game::Arrow* Spawn(const game::ProjectileTemplate& projectile, glm::vec3 at,
                       glm::quat rotation = engine::Identity()) {
        return game::Arrow::Spawn(GetScene(), projectile, nullptr, at, rotation);
    }
    engine::Transform& Target(glm::vec3 at) {
        engine::GameObject* object = GetScene().CreateGameObject("Target");
        object->GetTransform().SetPosition(at);
        return object->GetTransform();
    }

    // A body with a fin on it and a wreck part that a shot in flight never shows.
    static game::UnitModel RocketModel() {
        game::UnitModel model;
        model.name = "Rocket";
        game::ModelPart body;
        body.name = "body";
        body.shape = game::ModelPart::Shape::Cylinder;
        body.radius = 0.1f;
        body.height = 0.5f;
        body.color = {0.8f, 0.2f, 0.1f};
        // The fin starts as a copy of the body and the wreck as a copy of the fin, so colour and
        // parent carry over unless they are set again.
        game::ModelPart fin = body;
        fin.name = "fin";
        fin.shape = game::ModelPart::Shape::Box;
        fin.size = {0.3f, 0.02f, 0.1f};
        // An index into model.parts: the body has to stay first in the list below. The wreck
        // inherits this parent, and the tests also count on this order when they pick renderers by
        // index.
        fin.parent = 0;
        game::ModelPart wreck = fin;
        wreck.name = "wreck";
        wreck.group = game::ModelPart::Group::Wreck;
        model.parts = {body, fin, wreck};
        return model;
    }

    // Flies at 5 units per second, so 10 units take 2 s, or 120 frames.
    game::ProjectileTemplate straight{"Bullet", nullptr, 5.0f, false, {}, "", std::nullopt};
    // The curve holds pairs of time and height: up to 6 at 0.75 s and down to 0 at 1.5 s. The last
    // time sets the flight's length, and the speed of 5 plays no part in it.
    game::ProjectileTemplate arc{
        "Shell", nullptr, 5.0f, true, {{0.0f, 0.0f}, {0.75f, 6.0f}, {1.5f, 0.0f}}, "", std::nullopt};
};

TEST_F(ProjectileTest, StraightShotArrivesWhenTheLastStepReachesThePointAndCallsBackOnce) {
    struct Case {
        float timeScale;
        int frames;  // frames of 1/60 s real time to cover 10 units at 5 per second
    };
    // At a tenth of the time scale the same 2 s of flight take 20 s of real time, hence 1200
    // frames instead of 120.
    for (const Case c : {Case{1.0f, 120}, Case{0.1f, 1200}}) {
        SCOPED_TRACE(c.timeScale);
        engine.GetTime().SetTimeScale(c.timeScale);
        game::Arrow* arrow = Spawn(straight, {1.0f, 0.0f, 0.0f});
        int calls = 0;
        arrow->Shoot([&calls] { ++calls; }, glm::vec3(11.0f, 0.0f, 0.0f), nullptr, false);
        // Stops two frames short and then goes one frame past the computed count, so a rounding
        // difference of one frame in the summed steps does not fail the test.
        Step(c.frames - 2);
        EXPECT_TRUE(arrow->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(calls, 0);
        Step(3);
        EXPECT_FALSE(arrow->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(calls, 1);
        // The arrow must end on the point itself. A full last step would carry it past, by up to 5
        // / 60, about 0.083 units.
        EXPECT_LT(engine::Distance(arrow->GetTransform().Position(), glm::vec3(11.0f, 0.0f, 0.0f)), 1e-5f);
        // More frames after landing show that the callback is not run again.
        Step(10);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ProjectileTest, AFollowedTargetIsHitWhereItIsNowWithOneFixedRandomOffset) {
    engine::Transform& target = Target({0.0f, 0.0f, 10.0f});
    game::Arrow* arrow = Spawn(straight, glm::vec3(0.0f));
    bool hit = false;
    arrow->Shoot([&hit] { hit = true; }, &target, nullptr, true);
    // Read once right after Shoot and compared each frame, since an offset drawn anew during the
    // flight would make the arrow jitter.
    const glm::vec3 offset = arrow->RandomOffset();
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_LE(std::abs(offset.x), 1.0f);
    EXPECT_LE(std::abs(offset.z), 1.0f);
    // The cap only keeps a miss from looping forever. The target drifts 1.2 units per second
    // against the arrow's 5, so the hit comes after roughly 2 s, near frame 124 before the offset
    // is counted.
    for (int frame = 0; frame < 600 && !hit; ++frame) {
        target.SetPosition(target.Position() + glm::vec3(0.02f, 0.0f, 0.0f));  // walks sideways
        Step(1);
        EXPECT_EQ(arrow->RandomOffset(), offset);
    }
    ASSERT_TRUE(hit);
    // The target has moved about 2.5 units since the shot, so an arrow flying to the place first
    // aimed at would miss this tolerance by far.
    EXPECT_LT(engine::Distance(arrow->GetTransform().Position(), target.Position() + offset), 1e-4f);
}

TEST_F(ProjectileTest, ACopyNeverShotStaysStillAndAFrozenOneKeepsItsOrientation) {
    game::Arrow* idle = Spawn(straight, glm::vec3(0.0f));
    Step(30);
    EXPECT_EQ(idle->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_TRUE(idle->GetGameObject().ActiveInHierarchy());

    // An orientation that does not point along the flight, so a rocket turning into its path would
    // be noticed.
    const glm::quat created = engine::Euler(-90.0f, 0.0f, 0.0f);
    game::Arrow* rocket = Spawn(straight, {0.0f, 5.0f, 0.0f}, created);
    rocket->Shoot(nullptr, glm::vec3(3.0f, 0.0f, 4.0f), nullptr, true);
    Step(30);
    EXPECT_TRUE(engine::ApproximatelyEqual(rocket->GetTransform().Rotation(), created));
    // The way is sqrt(50), about 7.07 units, or some 85 frames; 120 in all are enough to land.
    Step(90);
    EXPECT_FALSE(rocket->GetGameObject().ActiveInHierarchy());  // no callback, still arrives
}

TEST_F(ProjectileTest, ArcReachesTheTargetAfterItsCurvesLengthWhateverTheDistance) {
    // At 5 units per second these distances would take 0.8 s and 6 s; both must take the curve's
    // 1.5 s instead.
    for (float distance : {4.0f, 30.0f}) {
        SCOPED_TRACE(distance);
        engine::Transform& target = Target({distance, 1.0f, 0.0f});
        game::Arrow* shell = Spawn(arc, {0.0f, 2.0f, 0.0f});
        int calls = 0;
        shell->Shoot([&calls] { ++calls; }, &target, nullptr, false);
        Step(45);  // 0.75 s: the designed top of the arc, half way across
        // The height is the curve's own 6, with neither the start height of 2 nor the target's 1
        // added.
        EXPECT_NEAR(shell->GetTransform().Position().y, 6.0f, 1e-3f);
        EXPECT_NEAR(shell->GetTransform().Position().x, distance / 2.0f, 1e-3f);
        // Brings the flight to frame 89 of 90, the last one on which the callback must still be
        // missing.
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
    // The arrow notices the switched-off target during its own update, so it needs this frame to
    // stop.
    Step(1);
    EXPECT_FALSE(arrow->GetGameObject().ActiveInHierarchy());
    const glm::vec3 stopped = arrow->GetTransform().Position();
    // The target comes back, and 300 frames would cover the whole 20 units (240 frames), so an
    // arrow that had only paused would arrive and call back.
    target.GetGameObject().SetActive(true);
    Step(300);
    EXPECT_EQ(arrow->GetTransform().Position(), stopped);
    EXPECT_EQ(calls, 0);
}

TEST_F(ProjectileTest, ACopyDrawsItsModelAndATrailOnlyWhenItsTemplateHasOne) {
    const game::UnitModel model = RocketModel();

    struct Case {
        bool arc;
        bool trail;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.arc ? "arc" : "straight");
        game::ProjectileTemplate projectile = c.arc ? arc : straight;
        // The template holds a plain pointer, so the model is declared outside the loop and
        // outlives each use of it.
        projectile.model = &model;
        if (c.trail) {
            projectile.trail = game::ProjectileTemplate::Trail{{1.0f, 0.9f, 0.5f}, 0.05f, 0.1f};
        }
        game::Arrow* arrow = Spawn(projectile, {0.0f, 1.0f, 0.0f});
        // Passing true includes inactive objects; otherwise the hidden wreck would be missing and
        // the count would be 2.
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

TEST_F(ProjectileTest, ASpentCopyFliesAgainExactlyAsAFreshOneAndOldRefsReadNone) {
    const game::UnitModel model = RocketModel();
    for (bool isArc : {false, true}) {
        SCOPED_TRACE(isArc ? "arc" : "straight");
        game::ProjectileTemplate projectile = isArc ? arc : straight;
        projectile.model = &model;
        projectile.trail = game::ProjectileTemplate::Trail{{1.0f, 0.9f, 0.5f}, 0.05f, 0.1f};
        game::ProjectilePool pool;
        game::Arrow* first =
            pool.Spawn(GetScene(), projectile, nullptr, {0.0f, 1.0f, 0.0f}, engine::Identity());
        int firstCalls = 0;
        first->Shoot([&firstCalls] { ++firstCalls; }, &Target({3.0f, 0.0f, 0.0f}), nullptr, false);
        // Long enough for both kinds: the straight shot needs about 38 frames for its 3.16 units,
        // the arc 90.
        Step(120);
        ASSERT_EQ(firstCalls, 1);
        ASSERT_FALSE(first->GetGameObject().ActiveSelf());
        // Taken from the landed copy before it is reused. It must read as none afterwards although
        // the object's address stays the same, so an old holder cannot mistake the new shot for
        // its own.
        const engine::Ref<game::Arrow> spent(first);
        // Something showed a wreck part and retinted the trail meanwhile; a new copy never shows
        // one and has the template's trail.
        auto parts = first->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        parts[2]->GetGameObject().SetActive(true);
        auto* spentTrail = first->GetGameObject().GetComponent<engine::TrailRenderer>();
        spentTrail->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
        spentTrail->SetWidth(0.5f);

        const glm::vec3 from{-2.0f, 2.0f, 1.0f};
        const glm::quat turned = engine::Euler(-90.0f, 0.0f, 0.0f);
        game::Arrow* reused = pool.Spawn(GetScene(), projectile, nullptr, from, turned);
        // Made outside the pool, which is why the pool's size stays at 1.
        game::Arrow* fresh = Spawn(projectile, from, turned);
        ASSERT_EQ(reused, first);
        EXPECT_EQ(pool.Size(), 1u);
        EXPECT_FALSE(spent);
        EXPECT_EQ(engine::Ref<game::Arrow>(reused).Get(), reused);
        EXPECT_FALSE(reused->HasTarget());
        EXPECT_EQ(reused->GetTransform().Position(), fresh->GetTransform().Position());
        EXPECT_EQ(reused->GetTransform().Rotation(), fresh->GetTransform().Rotation());
        const auto* trail = reused->GetGameObject().GetComponent<engine::TrailRenderer>();
        // A single point at the new start means the old path is gone; a leftover point would draw
        // a streak from the last landing place.
        ASSERT_EQ(trail->Points().size(), 1u);
        EXPECT_EQ(trail->Points().front().position, from);
        EXPECT_EQ(trail->Color(), glm::vec4(1.0f, 0.9f, 0.5f, 1.0f));
        EXPECT_EQ(trail->Width(), 0.05f);
        parts = reused->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_TRUE(parts[0]->IsVisible());
        EXPECT_TRUE(parts[1]->IsVisible());
        EXPECT_FALSE(parts[2]->IsVisible());

        // Side by side with a fresh copy at the same target: the same path, the same arrival.
        engine::Transform& target = Target({2.0f, 0.0f, 6.0f});
        int reusedCalls = 0;
        int freshCalls = 0;
        reused->Shoot([&reusedCalls] { ++reusedCalls; }, &target, nullptr, false);
        fresh->Shoot([&freshCalls] { ++freshCalls; }, &target, nullptr, false);
        // The straight flight of sqrt(45), about 6.7 units, takes some 81 frames and the arc 90,
        // so both land well inside 150.
        for (int frame = 0; frame < 150; ++frame) {
            Step(1);
            ASSERT_EQ(reused->GetTransform().Position(), fresh->GetTransform().Position()) << frame;
            ASSERT_EQ(reusedCalls, freshCalls) << frame;
            ASSERT_EQ(trail->Points().size(),
                      fresh->GetGameObject().GetComponent<engine::TrailRenderer>()->Points().size());
        }
        EXPECT_EQ(reusedCalls, 1);
        EXPECT_EQ(firstCalls, 1);  // the earlier shot's callback went with it
        EXPECT_FALSE(reused->GetGameObject().ActiveSelf());

        // Taken up once more, it is set up afresh again.
        spentTrail->SetWidth(0.5f);
        ASSERT_EQ(pool.Spawn(GetScene(), projectile, nullptr, from, turned), first);
        EXPECT_EQ(trail->Width(), 0.05f);
    }
}

TEST_F(ProjectileTest, APoolKeepsNoMoreCopiesThanShotsInFlightAndLetsThemGoWhenSpent) {
    game::ProjectilePool pool;
    int hits = 0;
    const auto shoot = [&] {
        game::Arrow* arrow = pool.Spawn(GetScene(), straight, nullptr, glm::vec3(0.0f), engine::Identity());
        // One unit at 5 per second is 0.2 s, hence the 12 frames.
        arrow->Shoot([&hits] { ++hits; }, glm::vec3(1.0f, 0.0f, 0.0f), nullptr, false);  // 12 frames away
    };
    std::size_t objects = 0;
    for (int shot = 0; shot < 200; ++shot) {
        shoot();
        // Shots leave at frames 0, 5 and 10 before the first lands at 12, so the one at frame 15
        // can take up a spent copy.
        Step(5);  // three in flight at most
        // By the twenty-first shot the pool has reached its steady size, so the object count taken
        // here must still hold after the last one.
        if (shot == 20) {
            objects = GetScene().ObjectCount();
        }
    }
    EXPECT_LE(pool.Size(), 3u);
    EXPECT_EQ(GetScene().ObjectCount(), objects);
    // Lets the shots still in flight land before the hits are counted.
    Step(20);
    EXPECT_EQ(hits, 200);

    // Let go with one copy in flight: the spent ones go at the end of the frame, the flying one when
    // it lands, still calling back.
    shoot();
    Step(1);
    const std::size_t kept = pool.Size();
    // The pool forgets its copies at once, but the scene's object count is read only after another
    // frame, when the spent ones are gone.
    pool.Clear(GetScene());
    EXPECT_EQ(pool.Size(), 0u);
    Step(1);
    // With three copies kept, the two spent ones are gone and the one in flight remains: objects -
    // 3 + 1.
    EXPECT_EQ(GetScene().ObjectCount(), objects - kept + 1);
    Step(20);
    EXPECT_EQ(hits, 201);
    // The last copy has landed and is removed too, as no pool holds it for reuse any more.
    EXPECT_EQ(GetScene().ObjectCount(), objects - kept);
}

}  // namespace
}  // namespace combat_test
