#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "tests/support/EngineFixture.h"

namespace test_core {
namespace {

using ::testing::ElementsAre;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public test_support::EngineFixture {
protected:
    engine::Transform& Make(const char* name, engine::Transform* parent = nullptr) {
        return GetScene().CreateGameObject(name, parent)->GetTransform();
    }
};

// y up, +z forward, +x right, left-handed.
TEST_F(TransformTest, AxesFollowTheEngineConvention) {
    engine::Transform& t = Make("t");
    ExpectNear(t.Forward(), {0, 0, 1});
    ExpectNear(t.Right(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});

    t.SetRotation(engine::AngleAxis(90.0f, {1, 0, 0}));
    ExpectNear(t.Forward(), {0, -1, 0});
    t.SetRotation(engine::AngleAxis(90.0f, {0, 1, 0}));
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});

    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST_F(TransformTest, WorldPoseComposesDownTheParentChain) {
    engine::Transform& parent = Make("parent");
    engine::Transform& child = Make("child", &parent);
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(engine::AngleAxis(90.0f, {0, 1, 0}));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -1, 2})), {3, -1, 2});
    const glm::vec4 viaMatrix = child.LocalToWorld() * glm::vec4(0, 0, 0, 1);
    ExpectNear(glm::vec3(viaMatrix), child.Position());

    child.SetPosition({10, 5, 0});
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    engine::Transform& parent = Make("parent");
    parent.SetPosition({5, 0, 0});
    parent.SetLocalScale({2, 1, 1});
    engine::Transform& kept = Make("kept");
    kept.SetPosition({6, 1, 0});
    engine::Transform& local = Make("local");
    local.SetLocalPosition({1, 1, 0});

    EXPECT_TRUE(kept.SetParent(&parent));
    ExpectNear(kept.Position(), {6, 1, 0});
    ExpectNear(kept.LocalPosition(), {0.5f, 1, 0});
    ExpectNear(kept.LossyScale(), {1, 1, 1});

    EXPECT_TRUE(local.SetParent(&parent, false));
    ExpectNear(local.Position(), {7, 1, 0});

    // A cycle is refused and changes nothing.
    engine::CapturingLogSink log;
    EXPECT_FALSE(parent.SetParent(&kept));
    EXPECT_FALSE(parent.SetParent(&parent));
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "child"), 2);

    EXPECT_TRUE(kept.SetParent(nullptr));
    ExpectNear(kept.Position(), {6, 1, 0});
    EXPECT_EQ(parent.ChildCount(), 1);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    engine::Transform& panel = Make("panel");
    engine::Transform& a = Make("a", &panel);
    engine::Transform& b = Make("b", &panel);
    engine::Transform& c = Make("c", &panel);
    EXPECT_THAT(panel.Children(), ElementsAre(&a, &b, &c));
    a.SetAsLastSibling();
    EXPECT_THAT(panel.Children(), ElementsAre(&b, &c, &a));
    a.SetAsFirstSibling();
    c.SetSiblingIndex(1);
    EXPECT_THAT(panel.Children(), ElementsAre(&a, &c, &b));
    b.SetSiblingIndex(99);
    EXPECT_EQ(b.SiblingIndex(), 2);
    EXPECT_EQ(panel.GetChild(1), &c);
    EXPECT_EQ(panel.GetChild(3), nullptr);
    EXPECT_EQ(Make("d", &c).GetGameObject().Name(), "d");
    EXPECT_EQ(panel.Find("c/d")->GetGameObject().Name(), "d");
    EXPECT_EQ(panel.Find("c/x"), nullptr);

    // Roots are ordered too.
    engine::Transform& root = Make("root");
    root.SetAsFirstSibling();
    EXPECT_EQ(GetScene().Roots().front(), &root);
    EXPECT_EQ(panel.SiblingIndex(), 1);
}

// The world pose is kept between reads; every change above a transform must show in it at once.
TEST_F(TransformTest, ChildWorldPoseFollowsEveryChangeAbove) {
    engine::Transform& root = Make("root");
    engine::Transform& parent = Make("parent", &root);
    engine::Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {0, 0, 1});  // read once, so the pose is cached

    root.SetPosition({5, 0, 0});
    ExpectNear(child.Position(), {5, 0, 1});
    parent.SetLocalRotation(engine::AngleAxis(90.0f, {0, 1, 0}));
    ExpectNear(child.Position(), {6, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    root.SetLocalScale({3, 3, 3});
    ExpectNear(child.Position(), {8, 0, 0});
    ExpectNear(child.LossyScale(), {3, 3, 3});
    ExpectNear(child.TransformPoint({0, 0, 1}), {11, 0, 0});
    ExpectNear(child.InverseTransformPoint({11, 0, 0}), {0, 0, 1});

    // Reparenting, keeping the local pose: the world pose now follows the new chain.
    engine::Transform& other = Make("other");
    other.SetPosition({0, 10, 0});
    ASSERT_TRUE(parent.SetParent(&other, false));
    ExpectNear(child.Position(), {1, 10, 0});
    ExpectNear(child.LossyScale(), {1, 1, 1});
    other.SetRotation(engine::AngleAxis(180.0f, {0, 1, 0}));
    ExpectNear(child.Position(), {-1, 10, 0});

    // Writing the world pose of a child of a moved parent lands in the right local pose.
    other.SetPosition({0, 20, 0});
    child.SetPosition({0, 20, 0});
    ExpectNear(child.LocalPosition(), {0, 0, 0});
    ExpectNear(child.Position(), {0, 20, 0});
    const glm::vec4 viaMatrix = child.LocalToWorld() * glm::vec4(0, 0, 1, 1);
    ExpectNear(glm::vec3(viaMatrix), child.TransformPoint({0, 0, 1}));
}

// A change marks only the poses that were read since the last one; the others stay stale until
// read, whichever of them were read in between and in whatever order.
TEST_F(TransformTest, PosesReadInAnyOrderFollowRepeatedChanges) {
    engine::Transform& root = Make("root");
    engine::Transform& hull = Make("hull", &root);
    engine::Transform& turret = Make("turret", &hull);
    engine::Transform& barrel = Make("barrel", &turret);
    engine::Transform& side = Make("side", &hull);
    turret.SetLocalPosition({0, 1, 0});
    barrel.SetLocalPosition({0, 0, 2});
    side.SetLocalPosition({1, 0, 0});
    ExpectNear(barrel.Position(), {0, 1, 2});

    // The barrel under the turret turned a quarter more each frame; odd frames read only the
    // middle of the chain, leaving the barrel and the side stale.
    const glm::vec3 barrelAt[] = {{}, {}, {4, 1, 0}, {}, {2, 1, 0}};
    for (int frame = 1; frame <= 4; ++frame) {
        const float x = static_cast<float>(frame);
        hull.SetLocalPosition({x, 0, 0});
        ExpectNear(turret.Position(), {x, 1, 0});
        if (frame % 2 == 0) {
            ExpectNear(barrel.Position(), barrelAt[frame]);
        }
        turret.SetLocalRotation(engine::AngleAxis(90.0f * x, {0, 1, 0}));
    }
    ExpectNear(barrel.Position(), {4, 1, 2});  // four quarter turns
    ExpectNear(side.Position(), {5, 0, 0});
    root.SetPosition({0, 10, 0});
    ExpectNear(side.Position(), {5, 10, 0});
    ExpectNear(barrel.Position(), {4, 11, 2});
}

// Under an uneven scale a turned child is skewed: its world map is no longer a turn and a scale,
// and points must still go through the whole chain, both ways.
TEST_F(TransformTest, SkewedChainMapsPointsThroughTheWholeChain) {
    engine::Transform& parent = Make("parent");
    engine::Transform& child = Make("child", &parent);
    engine::Transform& grandchild = Make("grandchild", &child);
    parent.SetLocalScale({2, 1, 1});
    child.SetLocalRotation(engine::AngleAxis(45.0f, {0, 0, 1}));
    grandchild.SetLocalPosition({1, 0, 0});
    const float h = std::sqrt(0.5f);
    ExpectNear(grandchild.Position(), {2 * h, h, 0});
    ExpectNear(child.TransformPoint({0, 1, 0}), {-2 * h, h, 0});
    ExpectNear(child.InverseTransformPoint({-2 * h, h, 0}), {0, 1, 0});
    const glm::vec4 viaMatrix = grandchild.LocalToWorld() * glm::vec4(0, 1, 0, 1);
    ExpectNear(glm::vec3(viaMatrix), grandchild.TransformPoint({0, 1, 0}));
    ExpectNear(grandchild.TransformPoint({0, 1, 0}), {0, 2 * h, 0});
    ExpectNear(grandchild.InverseTransformPoint({0, 2 * h, 0}), {0, 1, 0});

    // Evened out again, the chain is a plain turn and scale.
    parent.SetLocalScale({2, 2, 2});
    ExpectNear(grandchild.Position(), {2 * h, 2 * h, 0});
    ExpectNear(grandchild.TransformPoint({0, 1, 0}), {0, 4 * h, 0});
    ExpectNear(grandchild.InverseTransformPoint({0, 4 * h, 0}), {0, 1, 0});
}

// A parent scaled shut on one axis has no inverse; points map to 0 on that axis instead.
TEST_F(TransformTest, ZeroScaleParentMapsThatAxisToZero) {
    engine::Transform& parent = Make("parent");
    engine::Transform& child = Make("child", &parent);
    parent.SetPosition({1, 2, 3});
    parent.SetLocalScale({2, 0, 1});
    ExpectNear(parent.InverseTransformPoint({5, 9, 3}), {2, 0, 0});
    child.SetPosition({5, 9, 4});
    ExpectNear(child.LocalPosition(), {2, 0, 1});
    ExpectNear(child.Position(), {5, 2, 4});
    parent.SetLocalScale({2, 1, 1});
    child.SetPosition({5, 9, 4});
    ExpectNear(child.LocalPosition(), {2, 7, 1});
}

}  // namespace
}  // namespace test_core
